/*
 * Collects installers until the first run, then installs them into the root container and
 * initializes it.
 */
#include "engine/container/ProjectContext.h"

#include <utility>

namespace quendle::engine::container {

void ProjectContext::AddInstaller(std::unique_ptr<IInstaller> installer) {
    if (_hasRun) {
        throw ContainerException("The project context has already run; list installers before");
    }
    _installers.Add(std::move(installer));
}

void ProjectContext::AddModuleInstaller(std::unique_ptr<ModuleInstaller> installer) {
    if (_hasRun) {
        throw ContainerException("The project context has already run; list installers before");
    }
    _installers.AddModule(std::move(installer));
}

void ProjectContext::Run() {
    if (_hasRun) {
        return;
    }
    // Set before any installer runs, so a nested `Run` returns at once and the list cannot grow
    // while it is being walked. It stays set if an installer throws.
    _hasRun = true;
    _installers.InstallInto(_container);
    _container.Initialize();
}

}  // namespace quendle::engine::container

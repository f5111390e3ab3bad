/*
 * Collects installers, then brings up the container in two steps with a flag each: `Install` makes
 * the registrations, and `Run` does that if it is still to be done and then initializes. `Install`
 * closes the list, so adding an installer afterwards throws.
 */
#include "engine/container/ProjectContext.h"

#include <string>
#include <utility>

namespace quendle::engine::container {

ProjectContext::ProjectContext() {
    _container.NameContext(std::string(ContextName));
}

void ProjectContext::AddInstaller(std::unique_ptr<IInstaller> installer) {
    if (_installed) {
        throw ContainerException("The project context has already run; list installers before");
    }
    _installers.Add(std::move(installer));
}

void ProjectContext::AddModuleInstaller(std::unique_ptr<ModuleInstaller> installer) {
    if (_installed) {
        throw ContainerException("The project context has already run; list installers before");
    }
    _installers.AddModule(std::move(installer));
}

void ProjectContext::Install() {
    if (_installed) {
        return;
    }
    // Set before the installers run, so one that tries to list another here gets the exception.
    _installed = true;
    _installers.InstallInto(_container);
}

void ProjectContext::Run() {
    if (_hasRun) {
        return;
    }
    _hasRun = true;
    Install();
    _container.Initialize();
}

}  // namespace quendle::engine::container

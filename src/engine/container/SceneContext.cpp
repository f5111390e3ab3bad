/*
 * Collects a scene's installers, passing project-wide ones on to the project context, and on the
 * first run composes the scene container after the project's.
 */
#include "engine/container/SceneContext.h"

#include <utility>

namespace quendle::engine::container {

void SceneContext::AddInstaller(std::unique_ptr<IInstaller> installer) {
    if (_hasRun) {
        throw ContainerException("The scene context has already run; list installers before");
    }
    _installers.Add(std::move(installer));
}

void SceneContext::AddModuleInstaller(std::unique_ptr<ModuleInstaller> installer) {
    // The project context makes its own check for having run. A null installer goes on to the
    // list, which rejects it.
    if (installer && installer->IsInstallOnProjectContext()) {
        _project->AddModuleInstaller(std::move(installer));
        return;
    }
    if (_hasRun) {
        throw ContainerException("The scene context has already run; list installers before");
    }
    _installers.AddModule(std::move(installer));
}

void SceneContext::Run() {
    if (_hasRun) {
        return;
    }
    _hasRun = true;
    // Must come first: scene services may depend on project registrations.
    _project->Run();
    _installers.InstallInto(_container);
    _container.Initialize();
}

}  // namespace quendle::engine::container

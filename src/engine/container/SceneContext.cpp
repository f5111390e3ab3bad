#include "engine/container/SceneContext.h"

#include <string>
#include <utility>

namespace quendle::engine::container {

SceneContext::SceneContext(ProjectContext& project)
    : _project(&project), _container(project.Container()) {
    _container.NameContext(std::string(ContextName));
}

void SceneContext::AddInstaller(std::unique_ptr<IInstaller> installer) {
    if (_installed) {
        throw ContainerException("The scene context has already run; list installers before");
    }
    _installers.Add(std::move(installer));
}

void SceneContext::AddModuleInstaller(std::unique_ptr<ModuleInstaller> installer) {
    if (installer && installer->IsInstallOnProjectContext()) {
        _project->AddModuleInstaller(std::move(installer));
        return;
    }
    if (_installed) {
        throw ContainerException("The scene context has already run; list installers before");
    }
    _installers.AddModule(std::move(installer));
}

void SceneContext::Install() {
    if (_installed) {
        return;
    }
    _installed = true;
    _project->Install();
    _installers.InstallInto(_container);
}

void SceneContext::Run() {
    if (_hasRun) {
        return;
    }
    _hasRun = true;
    _project->Run();
    Install();
    _container.Initialize();
}

}  // namespace quendle::engine::container

/*
 * Passes a module installer to the project context or to the scene's own list, according to the
 * installer's answer.
 */
#include "engine/container/SceneContext.h"

#include <utility>

namespace quendle::engine::container {

void SceneContext::AddModuleInstaller(std::unique_ptr<ModuleInstaller> installer) {
    // A null installer is not asked and goes on to the base class.
    if (installer && installer->IsInstallOnProjectContext()) {
        _project->AddModuleInstaller(std::move(installer));
        return;
    }
    ContextBase::AddModuleInstaller(std::move(installer));
}

}  // namespace quendle::engine::container

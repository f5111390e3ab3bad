#pragma once

#include <memory>
#include <string_view>

#include "engine/container/ModuleInstaller.h"
#include "engine/container/ProjectContext.h"
#include "engine/container/detail/ContextBase.h"

namespace quendle::engine::container {

/// A scene's context: a child container of the project-wide one, run by the scene's entry point.
///
/// `Run` (once) runs the project context if it has not run, installs this context's installers
/// (plain ones in the order added, then module installers in ascending `Order`) and initializes
/// the scene container: its services registered under `IInitializable` are created and
/// initialized. `Install` (once) makes the registrations of both contexts, the project's first,
/// and creates nothing: a composition listed without running it; a later `Run` only
/// initializes. At the scene's end `Dispose` (or the destructor) disposes the scene's services.
/// Its container's context is named "scene".
class SceneContext : public detail::ContextBase {
public:
    static constexpr std::string_view ContextName = "scene";

    explicit SceneContext(ProjectContext& project)
        : ContextBase(ContextName, project), _project(&project) {}

    /// Lists the installer where it says it belongs: on the project context when
    /// `IsInstallOnProjectContext()` (which must not have run yet), otherwise here.
    void AddModuleInstaller(std::unique_ptr<ModuleInstaller> installer);

private:
    ProjectContext* _project;
};

}  // namespace quendle::engine::container

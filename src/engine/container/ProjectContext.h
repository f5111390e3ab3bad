#pragma once

#include <memory>
#include <string_view>

#include "engine/container/DiContainer.h"
#include "engine/container/IInstaller.h"
#include "engine/container/ModuleInstaller.h"
#include "engine/container/detail/InstallerList.h"

namespace quendle::engine::container {

/// The project-wide context: one root container for the whole application. Its registrations
/// are visible to every scene context; it sees none of theirs.
///
/// `Run` (once; later calls do nothing) installs the listed installers, plain ones in the order
/// added and then module installers in ascending `Order`, and initializes the container. The
/// first scene context to run runs it. `Install` is the first half alone (once): the
/// registrations are made and nothing is created, for listing a composition; a later `Run`
/// only initializes. Disposed by `Dispose` or the destructor, after every scene context built
/// on it. Its container's context is named "project".
class ProjectContext {
public:
    static constexpr std::string_view ContextName = "project";

    ProjectContext();
    ProjectContext(const ProjectContext&) = delete;
    ProjectContext& operator=(const ProjectContext&) = delete;

    void AddInstaller(std::unique_ptr<IInstaller> installer);
    /// Throws ContainerException once the context has run.
    void AddModuleInstaller(std::unique_ptr<ModuleInstaller> installer);

    void Install();
    void Run();
    bool HasRun() const { return _hasRun; }
    void Dispose() { _container.Dispose(); }

    DiContainer& Container() { return _container; }

private:
    detail::InstallerList _installers;
    DiContainer _container;
    bool _installed = false;
    bool _hasRun = false;
};

}  // namespace quendle::engine::container

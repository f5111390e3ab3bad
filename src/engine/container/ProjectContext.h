#pragma once

#include <string_view>

#include "engine/container/detail/ContextBase.h"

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
class ProjectContext : public detail::ContextBase {
public:
    static constexpr std::string_view ContextName = "project";

    ProjectContext() : ContextBase(ContextName) {}

    /// Throws ContainerException once the context has run.
    using ContextBase::AddModuleInstaller;
};

}  // namespace quendle::engine::container

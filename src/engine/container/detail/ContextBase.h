#pragma once

#include <memory>
#include <string_view>

#include "engine/container/DiContainer.h"
#include "engine/container/IInstaller.h"
#include "engine/container/ModuleInstaller.h"
#include "engine/container/detail/InstallerList.h"

namespace quendle::engine::container::detail {

/// What the project and the scene contexts share: a container named after the context, the
/// installers listed for it, and its two steps, each done once: `Install` makes the
/// registrations (the parent context's first, when the context is built on one) and creates
/// nothing; `Run` runs the parent context, installs if that has not been done, then initializes
/// the container. Listing an installer once the context has installed is a ContainerException
/// naming the context.
class ContextBase {
public:
    ContextBase(const ContextBase&) = delete;
    ContextBase& operator=(const ContextBase&) = delete;

    void AddInstaller(std::unique_ptr<IInstaller> installer);

    void Install();
    void Run();
    bool HasRun() const { return _hasRun; }
    void Dispose() { _container.Dispose(); }

    DiContainer& Container() { return _container; }

protected:
    /// A root context named `name`.
    explicit ContextBase(std::string_view name);
    /// A context named `name` whose container is a child of `parent`'s.
    ContextBase(std::string_view name, ContextBase& parent);
    ~ContextBase() = default;

    void AddModuleInstaller(std::unique_ptr<ModuleInstaller> installer);

private:
    void ThrowIfInstalled() const;

    std::string_view _name;
    ContextBase* _parent = nullptr;
    InstallerList _installers;
    DiContainer _container;
    bool _installed = false;
    bool _hasRun = false;
};

}  // namespace quendle::engine::container::detail

/*
 * Runs a context's steps parent first, so that a child's installers and services come after the
 * parent's. Separate flags for installing and running let `Run` follow an earlier `Install`
 * without registering twice.
 */
#include "engine/container/detail/ContextBase.h"

#include <string>
#include <utility>

#include "engine/container/ContainerException.h"

namespace quendle::engine::container::detail {

// `_name` is a view, so the caller's text must outlive the context; the container is given a
// string of its own.
ContextBase::ContextBase(std::string_view name) : _name(name) {
    _container.NameContext(std::string(_name));
}

ContextBase::ContextBase(std::string_view name, ContextBase& parent)
    : _name(name), _parent(&parent), _container(parent.Container()) {
    _container.NameContext(std::string(_name));
}

void ContextBase::AddInstaller(std::unique_ptr<IInstaller> installer) {
    ThrowIfInstalled();
    _installers.Add(std::move(installer));
}

void ContextBase::AddModuleInstaller(std::unique_ptr<ModuleInstaller> installer) {
    ThrowIfInstalled();
    _installers.AddModule(std::move(installer));
}

void ContextBase::Install() {
    if (_installed) {
        return;
    }
    // Set before the work starts: if an installer throws, a later call returns at once and does
    // not retry.
    _installed = true;
    if (_parent != nullptr) {
        _parent->Install();
    }
    _installers.InstallInto(_container);
}

void ContextBase::Run() {
    if (_hasRun) {
        return;
    }
    _hasRun = true;
    if (_parent != nullptr) {
        _parent->Run();
    }
    Install();
    _container.Initialize();
}

void ContextBase::ThrowIfInstalled() const {
    if (_installed) {
        throw ContainerException("The " + std::string(_name) +
                                 " context has already run; list installers before");
    }
}

}  // namespace quendle::engine::container::detail

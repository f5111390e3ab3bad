#pragma once

#include <string>
#include <string_view>

#include "engine/container/TypeKey.h"

namespace quendle::engine::container {

class DiContainer;

namespace detail {
class Registration;
}

/// One request to the container: which contract is wanted, for whom, and (once the container has
/// chosen a registration) what is being built for it. Requests made while building an object
/// point to the request that builds it, so a failure can name the whole path. A method
/// registered with `FromMethod` receives the request and can, for example, name a logger after
/// `ConsumerShortName()`.
///
/// Lives on the stack for the duration of one resolution; never keep a reference to it.
class InjectContext {
public:
    InjectContext(DiContainer& container, TypeKey contract, TypeKey consumer,
                  const InjectContext* parent)
        : _container(&container), _contract(contract), _consumer(consumer), _parent(parent) {}

    InjectContext(const InjectContext&) = delete;
    InjectContext& operator=(const InjectContext&) = delete;

    /// The container that holds the registration being built (its dependencies come from
    /// there), or the one asked, before a registration was chosen.
    DiContainer& Container() const { return *_container; }
    /// The contract requested.
    TypeKey Contract() const { return _contract; }
    /// The class whose constructor asked; the empty key when code asked the container directly.
    TypeKey Consumer() const { return _consumer; }
    /// "RootGameController"; empty when code asked the container directly.
    std::string_view ConsumerShortName() const { return _consumer.ShortName(); }
    std::string_view ConsumerFullName() const { return _consumer.FullName(); }
    /// The request building the consumer, or null.
    const InjectContext* Parent() const { return _parent; }

    /// The class being built for this request (empty until chosen).
    TypeKey Built() const { return _built; }
    const detail::Registration* BuiltRegistration() const { return _registration; }

    /// Records what the container builds for this request, and where.
    void BeginBuilding(DiContainer& owner, const detail::Registration* registration,
                       TypeKey built) {
        _container = &owner;
        _registration = registration;
        _built = built;
    }

    /// The classes being built from the outermost request down to this one's consumer, as
    /// "A -> B -> C"; empty for a direct request.
    std::string ConsumerPath() const;

private:
    DiContainer* _container;
    TypeKey _contract;
    TypeKey _consumer;
    const InjectContext* _parent;
    const detail::Registration* _registration = nullptr;
    TypeKey _built;
};

}  // namespace quendle::engine::container

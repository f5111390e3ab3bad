#pragma once

#include <memory>

#include "engine/container/DiContainer.h"
#include "runtime_state_machine/abstractions/IState.h"
#include "runtime_state_machine/abstractions/IStateFactory.h"
#include "runtime_state_machine/data/StateType.h"

namespace quendle::runtime_state_machine::implementations {

/// Makes states by asking the service container that holds the factory's registration. States
/// are registered as transient (`StateBindingExtensions::BindState`), so every call yields a new
/// instance with its dependencies injected. A state that was never registered fails with the
/// container's resolution error. Raises no errors of its own. Main thread only.
class StateFactory final : public abstractions::IStateFactory {
public:
    /// `container` must outlive the factory (it is the container that built it).
    explicit StateFactory(engine::container::DiContainer& container) : _container(container) {}

    using IStateFactory::Create;
    std::shared_ptr<abstractions::IState> Create(const data::StateType& type) override {
        return type.ResolveIn(_container);
    }

private:
    engine::container::DiContainer& _container;
};

}  // namespace quendle::runtime_state_machine::implementations

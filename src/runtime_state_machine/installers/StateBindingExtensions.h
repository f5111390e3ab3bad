#pragma once

#include <type_traits>

#include "engine/container/BindingConditions.h"
#include "engine/container/DiContainer.h"
#include "runtime_state_machine/abstractions/IState.h"

namespace quendle::runtime_state_machine::installers {

/// Registers states in a service container the way the state factory expects them: transient,
/// so each entry gets a new instance with its dependencies injected.
class StateBindingExtensions {
public:
    StateBindingExtensions() = delete;

    /// `TState` as itself, transient.
    template <class TState>
    static engine::container::BindingConditions BindState(
        engine::container::DiContainer& container) {
        static_assert(std::is_base_of_v<abstractions::IState, TState>,
                      "BindState: a state derives from IState");
        return container.Bind<TState>().AsTransient();
    }

    /// `TState` under the contract `TContract`, transient; a machine then names the contract in
    /// its transition table.
    template <class TContract, class TState>
    static engine::container::BindingConditions BindState(
        engine::container::DiContainer& container) {
        static_assert(std::is_base_of_v<abstractions::IState, TContract>,
                      "BindState: a state contract derives from IState");
        static_assert(std::is_base_of_v<TContract, TState>,
                      "BindState: the state derives from its contract");
        return container.Bind<TContract>().template To<TState>().AsTransient();
    }
};

}  // namespace quendle::runtime_state_machine::installers

#pragma once

#include <optional>

#include "runtime_state_machine/data/StateType.h"

namespace quendle::runtime_state_machine::data {

/// What the exit hooks are told about a transition.
struct HookExitPayload {
    /// The type of the state being exited (the type it was entered as).
    StateType CurrentType;
    /// The type of the state that will be entered next; none when the machine is stopping.
    std::optional<StateType> TargetType;
};

}  // namespace quendle::runtime_state_machine::data

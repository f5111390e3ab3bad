#pragma once

#include "runtime_state_machine/data/StateType.h"

namespace quendle::runtime_state_machine::data {

/// What the enter hooks are told about a transition.
struct HookEnterPayload {
    /// The type of the state being entered.
    StateType TargetType;
};

}  // namespace quendle::runtime_state_machine::data

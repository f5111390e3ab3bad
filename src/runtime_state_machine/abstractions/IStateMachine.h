#pragma once

namespace quendle::runtime_state_machine::abstractions {

/// Marker of every state machine, whatever its trigger type, so a machine can be held or
/// registered without naming the trigger.
class IStateMachine {
public:
    virtual ~IStateMachine() = default;
};

}  // namespace quendle::runtime_state_machine::abstractions

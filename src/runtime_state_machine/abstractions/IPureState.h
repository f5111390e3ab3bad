#pragma once

#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "runtime_state_machine/abstractions/IState.h"

namespace quendle::runtime_state_machine::abstractions {

/// A state that can be entered without a payload (`Start(token)`, `Fire(trigger, token)`).
class IPureState : public virtual IState {
public:
    /// Runs once, after the state has become the machine's current state and the before-enter
    /// hooks have run. A failure ends the transition; the state stays current.
    virtual engine::async::Task<void> OnEnter(
        engine::async::CancellationToken cancellationToken) = 0;
};

}  // namespace quendle::runtime_state_machine::abstractions

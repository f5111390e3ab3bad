#pragma once

#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"

namespace quendle::runtime_state_machine::abstractions {

/// Every state of a state machine. A state is created fresh for each entry and owned by the
/// machine from creation to disposal: the machine calls the entry operation once (see
/// IPureState and IPayloadedState), then `OnExit` once and `Dispose` once when it leaves the
/// state (only `Dispose` when the machine itself is disposed while the state is current).
/// Main thread only.
///
/// The entry interfaces derive from this one virtually, so a state may implement both.
class IState {
public:
    virtual ~IState() = default;

    /// Runs when the machine leaves the state, before `Dispose`. A failure (thrown or delivered
    /// through the task) ends the transition; the state then stays current and is not disposed.
    virtual engine::async::Task<void> OnExit(
        engine::async::CancellationToken cancellationToken) = 0;

    /// Releases what the state holds. Called once, after `OnExit`.
    virtual void Dispose() = 0;
};

}  // namespace quendle::runtime_state_machine::abstractions

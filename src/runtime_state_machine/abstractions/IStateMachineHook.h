#pragma once

#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "runtime_state_machine/data/HookEnterPayload.h"
#include "runtime_state_machine/data/HookExitPayload.h"

namespace quendle::runtime_state_machine::abstractions {

/// Observes the transitions of a machine it is attached to. For one transition the machine
/// calls, hook after hook in the order they were added: every `OnBeforeExit`, the old state's
/// exit, every `OnAfterExit`, then (after creating the new state) every `OnBeforeEnter`, the new
/// state's entry, every `OnAfterEnter`. Each call is awaited before the next one starts. A
/// failure ends the transition at that point and reaches the awaiter of `Fire`/`Start`/`Stop`.
/// The machine does not own or dispose its hooks. Main thread only.
class IStateMachineHook {
public:
    virtual ~IStateMachineHook() = default;

    virtual engine::async::Task<void> OnBeforeEnter(
        data::HookEnterPayload payload, engine::async::CancellationToken cancellationToken) = 0;
    virtual engine::async::Task<void> OnAfterEnter(
        data::HookEnterPayload payload, engine::async::CancellationToken cancellationToken) = 0;
    /// `payload.TargetType` is none when the machine is stopping.
    virtual engine::async::Task<void> OnBeforeExit(
        data::HookExitPayload payload, engine::async::CancellationToken cancellationToken) = 0;
    /// `payload.TargetType` is none when the machine is stopping.
    virtual engine::async::Task<void> OnAfterExit(
        data::HookExitPayload payload, engine::async::CancellationToken cancellationToken) = 0;
};

}  // namespace quendle::runtime_state_machine::abstractions

#pragma once

#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "runtime_state_machine/abstractions/IPayloadedState.h"
#include "runtime_state_machine/abstractions/IPureState.h"

namespace quendle::runtime_state_machine::implementations {

/// The base of every state. `StateBase<>` (no payload) is the base of a state entered without
/// a payload; `StateBase<TPayload>` the base of one entered with a payload of type `TPayload`.
/// A concrete state receives its dependencies through its constructor and is registered in the
/// container with `StateBindingExtensions::BindState`.
template <class TPayload = void>
class StateBase;

/// A state entered without a payload: the concrete state implements `OnEnter`, `OnExit` and
/// `Dispose`.
template <>
class StateBase<void> : public abstractions::IPureState {
public:
    engine::async::Task<void> OnEnter(engine::async::CancellationToken cancellationToken) override =
        0;
    engine::async::Task<void> OnExit(engine::async::CancellationToken cancellationToken) override =
        0;
    void Dispose() override = 0;
};

/// A state entered with a payload: the concrete state implements `OnEnter(payload, token)`,
/// `OnExit` and `Dispose`. Entered without a payload (a trigger fired without one) it runs no
/// entry code at all.
///
/// A concrete state declares `using StateBase<TPayload>::OnEnter;` beside its payload
/// `OnEnter`, which would otherwise hide the payload-less one (and trip -Woverloaded-virtual).
template <class TPayload>
class StateBase : public StateBase<void>, public abstractions::IPayloadedState<TPayload> {
public:
    using abstractions::IPayloadedState<TPayload>::OnEnter;

    /// Completes at once without doing anything.
    engine::async::Task<void> OnEnter(engine::async::CancellationToken) final {
        return engine::async::Task<void>::CompletedTask();
    }
};

}  // namespace quendle::runtime_state_machine::implementations

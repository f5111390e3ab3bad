#pragma once

#include <fmt/format.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "engine/container/IDisposable.h"
#include "engine/events/Event.h"
#include "engine/events/EventSubscription.h"
#include "engine/type_name/EnumName.h"
#include "engine/type_name/TypeName.h"
#include "logger/ILogger.h"
#include "runtime_state_machine/abstractions/IPayloadedState.h"
#include "runtime_state_machine/abstractions/IPureState.h"
#include "runtime_state_machine/abstractions/IState.h"
#include "runtime_state_machine/abstractions/IStateFactory.h"
#include "runtime_state_machine/abstractions/IStateMachine.h"
#include "runtime_state_machine/abstractions/IStateMachineHook.h"
#include "runtime_state_machine/data/HookEnterPayload.h"
#include "runtime_state_machine/data/HookExitPayload.h"
#include "runtime_state_machine/data/StateType.h"
#include "runtime_state_machine/data/exceptions/InvalidOperationException.h"
#include "runtime_state_machine/data/exceptions/RuntimeStateMachineException.h"
#include "runtime_state_machine/data/exceptions/StateTypeMismatchException.h"
#include "runtime_state_machine/implementations/detail/RuntimeTypeName.h"

namespace quendle::runtime_state_machine::implementations {

/// An asynchronous state machine over the trigger enumeration `TTrigger`.
///
/// States are classes, identified by their type. For every source state type the machine holds
/// a table from trigger to target state type (`Configure<TState>().AllowTransition<T>(trigger)`).
/// Firing a trigger exits the current state (exit hooks before and after, then `Dispose`),
/// makes a new instance of the target type through the factory, makes it the current state,
/// enters it (enter hooks before and after, optionally with a payload) and then calls the
/// state-change subscribers. Every step is awaited in turn; a step that completes at once
/// continues at once, so a transition whose steps all complete at once has finished when
/// `Fire` returns.
///
/// Failures: configuration faults throw at once (`AllowTransition`: std::invalid_argument;
/// `AddHook`: InvalidOperationException). Every failure of `Start`, `Fire` and `Stop` (order
/// faults: RuntimeStateMachineException; an unknown source state or trigger:
/// std::invalid_argument; a state without the needed entry interface:
/// StateTypeMismatchException; anything a hook, a state or the factory throws) is delivered
/// through the returned task, never thrown to the caller, and ends the transition where it
/// happened: during the exit steps the old state stays current and is not disposed; during the
/// entry steps the new state is already current and the old one disposed, and the state-change
/// subscribers are not called. When the factory or the entry-interface check fails, the old
/// state has been disposed and the machine has no current state.
///
/// Concurrency: main thread only. There is no lock and no queue: a `Fire` issued while another
/// transition is suspended starts at once and is checked against whatever the current state is
/// at that moment (the old state while the exit steps run, the new one from its creation on);
/// each step of a transition acts on the current state at the moment it runs. Callers keep
/// transitions apart by their own means. Hooks added or removed during a transition take part
/// from the next round of hook calls on.
///
/// The cancellation token is handed unchanged to every hook and state call; the machine never
/// checks it itself.
///
/// In the service container any `StateMachine<TTrigger>` resolves to a new machine with the
/// shared state factory and its own logger (`RuntimeStateMachineInstaller`).
///
/// Ownership: the machine owns the current state and disposes it when it leaves it (or in
/// `Dispose`, which its owner calls; the destructor does not). It shares its factory and hooks and
/// never disposes them. It must outlive every transition it has started that may still resume
/// normally. Not copyable, not movable.
template <class TTrigger>
class StateMachine final : public abstractions::IStateMachine,
                           public engine::container::IDisposable {
    static_assert(std::is_enum_v<TTrigger>,
                  "the trigger type of a state machine is an enumeration");

public:
    using StateChangedCallback = std::function<void(abstractions::IState&)>;

    /// The transition table of one source state type: at most one target per trigger.
    class StateConfiguration {
    public:
        StateConfiguration(const StateConfiguration&) = delete;
        StateConfiguration& operator=(const StateConfiguration&) = delete;

        /// Adds the row trigger -> TState and returns this configuration for chaining. Throws
        /// std::invalid_argument when the trigger already has a row here; that row stays.
        template <class TState>
        StateConfiguration& AllowTransition(TTrigger trigger) {
            const data::StateType target = data::StateType::Of<TState>();
            if (!_stateTypeByTrigger.try_emplace(trigger, target).second) {
                throw std::invalid_argument(
                    fmt::format("State '{0}' is already configured for '{1}' trigger.",
                                target.ShortName(), TriggerName(trigger)));
            }
            return *this;
        }

        /// The target of the row for `trigger`, if there is one.
        bool TryGetTargetStateType(TTrigger trigger, std::optional<data::StateType>& type) const {
            const auto row = _stateTypeByTrigger.find(trigger);
            if (row == _stateTypeByTrigger.end()) {
                return false;
            }
            type = row->second;
            return true;
        }

    private:
        friend class StateMachine;
        StateConfiguration() = default;

        std::unordered_map<TTrigger, data::StateType> _stateTypeByTrigger;
    };

    /// Throws std::invalid_argument when the factory or the logger is null.
    StateMachine(std::shared_ptr<abstractions::IStateFactory> plainClassFactory,
                 std::shared_ptr<logger::ILogger> logger)
        : _factory(std::move(plainClassFactory)),
          _logger(std::move(logger)),
          _hooks(std::make_shared<const HookList>()) {
        if (!_factory) {
            throw std::invalid_argument("StateMachine: the state factory must not be null");
        }
        if (!_logger) {
            throw std::invalid_argument("StateMachine: the logger must not be null");
        }
    }

    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;

    /// The configuration of exactly `TState`, made (empty) on the first call; every call for
    /// one type returns the same object, which lives as long as the machine.
    template <class TState>
    StateConfiguration& Configure() {
        auto& configuration = _configurations[data::StateType::Of<TState>()];
        if (!configuration) {
            configuration.reset(new StateConfiguration());
        }
        return *configuration;
    }

    /// Makes `TState` the state `Start` enters; it is configured (possibly without rows).
    template <class TState>
    StateMachine& SetInitialState() {
        Configure<TState>();
        _initialStateType = data::StateType::Of<TState>();
        return *this;
    }

    /// Enters the initial state through its entry without payload. Fails (through the task)
    /// with RuntimeStateMachineException when the machine is already started or has no
    /// initial state.
    engine::async::Task<void> Start(engine::async::CancellationToken cancellationToken) {
        BeginStart();
        // NOLINTNEXTLINE(bugprone-use-after-move): a coroutine's parameter copy, not a use
        co_await Enter(*_initialStateType, std::move(cancellationToken));
    }

    /// Enters the initial state with `payload`; the state must implement
    /// IPayloadedState<TPayload>.
    template <class TPayload>
    engine::async::Task<void> Start(TPayload payload,
                                    engine::async::CancellationToken cancellationToken) {
        BeginStart();
        // NOLINTNEXTLINE(bugprone-use-after-move): a coroutine's parameter copy, not a use
        co_await Enter<TPayload>(*_initialStateType, std::move(payload),
                                 std::move(cancellationToken));
    }

    /// The transition for `trigger` from the current state, entering the target without
    /// payload.
    engine::async::Task<void> Fire(TTrigger trigger,
                                   engine::async::CancellationToken cancellationToken) {
        return FireInternal(trigger, std::move(cancellationToken));
    }

    /// The transition for `trigger`, entering the target with `payload`; the target must
    /// implement IPayloadedState<TPayload>.
    template <class TPayload>
    engine::async::Task<void> Fire(TTrigger trigger, TPayload payload,
                                   engine::async::CancellationToken cancellationToken) {
        return FireInternal<TPayload>(trigger, std::move(payload), std::move(cancellationToken));
    }

    /// Exits the current state (the exit hooks get no target type) and returns to the
    /// not-started condition; configurations, the initial state and the hooks stay. On a
    /// machine without a current state it only clears the started flag.
    engine::async::Task<void> Stop(engine::async::CancellationToken cancellationToken) {
        // NOLINTNEXTLINE(bugprone-use-after-move): a coroutine's parameter copy, not a use
        co_await ExitCurrentState(std::nullopt, std::move(cancellationToken));
        _currentState.reset();
        _currentStateType.reset();
        _isStarted = false;
    }

    /// Attaches a hook after the ones already attached. Throws InvalidOperationException when
    /// it is attached already, std::invalid_argument when it is null.
    void AddHook(std::shared_ptr<abstractions::IStateMachineHook> hook) {
        if (!hook) {
            throw std::invalid_argument("StateMachine::AddHook: the hook must not be null");
        }
        for (const auto& attached : *_hooks) {
            if (attached == hook) {
                const abstractions::IStateMachineHook& duplicate = *hook;
                throw data::exceptions::InvalidOperationException(
                    fmt::format("This hook already attached to the state machine {0}",
                                detail::RuntimeTypeName(typeid(duplicate))));
            }
        }
        auto hooks = std::make_shared<HookList>(*_hooks);
        hooks->push_back(std::move(hook));
        _hooks = std::move(hooks);
    }

    /// Detaches a hook; nothing when it is not attached.
    void RemoveHook(const std::shared_ptr<abstractions::IStateMachineHook>& hook) {
        auto hooks = std::make_shared<HookList>(*_hooks);
        std::erase(*hooks, hook);
        if (hooks->size() != _hooks->size()) {
            _hooks = std::move(hooks);
        }
    }

    /// `callback` runs after every completed entry with the state that is current then.
    engine::events::EventSubscription SubscribeOnStateChanged(StateChangedCallback callback) {
        return _onStateChanged.Subscribe(std::move(callback));
    }

    void UnsubscribeOnStateChanged(const engine::events::EventSubscription& subscription) {
        _onStateChanged.Unsubscribe(subscription);
    }

    /// Disposes the current state, if any; no exit step, no hooks.
    void Dispose() override {
        if (_currentState) {
            _currentState->Dispose();
        }
    }

private:
    using HookList = std::vector<std::shared_ptr<abstractions::IStateMachineHook>>;

    // "StateMachine": the class template's name, without its argument.
    static std::string_view MachineTypeName() noexcept {
        constexpr std::string_view name = engine::type_name::ShortTypeName<StateMachine>();
        return name.substr(0, name.find('<'));
    }

    // "RootStateMachineTrigger.WinScreen".
    static std::string TriggerName(TTrigger trigger) {
        return fmt::format("{0}.{1}", engine::type_name::ShortTypeName<TTrigger>(),
                           engine::type_name::EnumName(trigger));
    }

    void BeginStart() {
        if (_isStarted) {
            throw data::exceptions::RuntimeStateMachineException(
                fmt::format("'{0}' is already started.", MachineTypeName()));
        }
        if (!_initialStateType) {
            throw data::exceptions::RuntimeStateMachineException(fmt::format(
                "State Machine '{0}' has no initial state. Use 'SetInitialState' method",
                MachineTypeName()));
        }
        _logger->Debug("State machine with trigger type: {0} has been started", "TTrigger");
        _isStarted = true;
    }

    engine::async::Task<void> FireInternal(TTrigger trigger,
                                           engine::async::CancellationToken cancellationToken) {
        const data::StateType target = VerifyAndReturnStateType(trigger);
        LogTransition(target);
        // NOLINTNEXTLINE(bugprone-use-after-move): a coroutine's parameter copy, not a use
        co_await Enter(target, std::move(cancellationToken));
    }

    template <class TPayload>
    engine::async::Task<void> FireInternal(TTrigger trigger, TPayload payload,
                                           engine::async::CancellationToken cancellationToken) {
        const data::StateType target = VerifyAndReturnStateType(trigger);
        LogTransition(target);
        // NOLINTNEXTLINE(bugprone-use-after-move): a coroutine's parameter copy, not a use
        co_await Enter<TPayload>(target, std::move(payload), std::move(cancellationToken));
    }

    void LogTransition(data::StateType target) {
        _logger->Debug(
            "For state machine with trigger type: {0} triggered transition to the state: {1}",
            "TTrigger", target.ShortName());
    }

    data::StateType VerifyAndReturnStateType(TTrigger trigger) const {
        if (!_currentState) {
            throw data::exceptions::RuntimeStateMachineException(fmt::format(
                "State Machine '{0}' is not initialized. Use 'Start' method", MachineTypeName()));
        }
        const auto configuration = _configurations.find(*_currentStateType);
        if (configuration == _configurations.end()) {
            throw std::invalid_argument(
                fmt::format("State Machine '{0}' has no configuration for '{1}' state.",
                            MachineTypeName(), _currentStateType->ShortName()));
        }
        std::optional<data::StateType> target;
        if (!configuration->second->TryGetTargetStateType(trigger, target)) {
            throw std::invalid_argument(
                fmt::format("State '{0}' is not configured for '{1}' trigger.",
                            _currentStateType->ShortName(), TriggerName(trigger)));
        }
        return *target;
    }

    engine::async::Task<void> Enter(data::StateType stateType,
                                    engine::async::CancellationToken cancellationToken) {
        return EnterAs<abstractions::IPureState>(stateType, std::move(cancellationToken));
    }

    template <class TPayload>
    engine::async::Task<void> Enter(data::StateType stateType, TPayload payload,
                                    engine::async::CancellationToken cancellationToken) {
        return EnterAs<abstractions::IPayloadedState<TPayload>>(
            stateType, std::move(cancellationToken), std::move(payload));
    }

    // Both forms of Enter; `payload` is empty or the one payload.
    template <class TEntry, class... TPayload>
    engine::async::Task<void> EnterAs(data::StateType stateType,
                                      engine::async::CancellationToken cancellationToken,
                                      TPayload... payload) {
        co_await ExitCurrentState(stateType, cancellationToken);
        // Held here as well, so the instance outlives its own entry even if a transition
        // started meanwhile replaces it.
        const std::shared_ptr<TEntry> instance = CreateCurrentState<TEntry>(stateType);
        const data::HookEnterPayload hookPayload{stateType};
        {
            const auto hooks = _hooks;
            for (const auto& hook : *hooks) {
                co_await hook->OnBeforeEnter(hookPayload, cancellationToken);
            }
        }
        co_await instance->OnEnter(std::move(payload)..., cancellationToken);
        {
            const auto hooks = _hooks;
            for (const auto& hook : *hooks) {
                co_await hook->OnAfterEnter(hookPayload, cancellationToken);
            }
        }
        if (_currentState) {
            _onStateChanged.Raise(*_currentState);
        }
    }

    template <class TEntry>
    std::shared_ptr<TEntry> CreateCurrentState(data::StateType stateType) {
        // The previous state has been exited and disposed. Forgetting it now means that a
        // failure below leaves the machine without a current state rather than with a disposed
        // one, and that it is released before its successor is made.
        _currentState.reset();
        _currentStateType.reset();
        std::shared_ptr<abstractions::IState> created = _factory->Create(stateType);
        if (!created) {
            throw data::exceptions::InvalidOperationException(fmt::format(
                "The state factory made no instance of the state '{0}'.", stateType.ShortName()));
        }
        std::shared_ptr<TEntry> instance = std::dynamic_pointer_cast<TEntry>(created);
        if (!instance) {
            throw data::exceptions::StateTypeMismatchException(
                fmt::format("State '{0}' does not implement '{1}', which its entry needs.",
                            stateType.ShortName(), engine::type_name::ShortTypeName<TEntry>()));
        }
        _currentState = std::move(created);
        _currentStateType = stateType;
        return instance;
    }

    engine::async::Task<void> ExitCurrentState(std::optional<data::StateType> targetType,
                                               engine::async::CancellationToken cancellationToken) {
        if (!_currentState) {
            co_return;
        }
        {
            const auto hooks = _hooks;
            for (const auto& hook : *hooks) {
                const data::HookExitPayload hookPayload{CurrentStateType(), targetType};
                co_await hook->OnBeforeExit(hookPayload, cancellationToken);
            }
        }
        {
            const std::shared_ptr<abstractions::IState> current = CurrentState();
            co_await current->OnExit(cancellationToken);
        }
        {
            const auto hooks = _hooks;
            for (const auto& hook : *hooks) {
                const data::HookExitPayload hookPayload{CurrentStateType(), targetType};
                co_await hook->OnAfterExit(hookPayload, cancellationToken);
            }
        }
        CurrentState()->Dispose();
    }

    // The current state during the exit steps. After a suspension it may have gone: a `Stop`
    // that overlapped this transition has completed.
    const std::shared_ptr<abstractions::IState>& CurrentState() const {
        if (!_currentState) {
            throw data::exceptions::InvalidOperationException(
                fmt::format("State Machine '{0}' was stopped while a transition was running.",
                            MachineTypeName()));
        }
        return _currentState;
    }

    data::StateType CurrentStateType() const {
        CurrentState();
        return *_currentStateType;
    }

    std::unordered_map<data::StateType, std::unique_ptr<StateConfiguration>> _configurations;
    std::shared_ptr<abstractions::IStateFactory> _factory;
    std::shared_ptr<logger::ILogger> _logger;
    // Replaced, never changed in place: a round of hook calls works on the list it began with.
    std::shared_ptr<const HookList> _hooks;
    std::optional<data::StateType> _initialStateType;
    bool _isStarted = false;
    engine::events::Event<abstractions::IState&> _onStateChanged;
    std::shared_ptr<abstractions::IState> _currentState;
    // The type the current state was entered as; it names the state in messages and hooks.
    std::optional<data::StateType> _currentStateType;
};

}  // namespace quendle::runtime_state_machine::implementations

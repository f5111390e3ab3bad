/*
 * The doubles here turn state machine activity into one ordered list of strings that a test can
 * compare. States write through a StateRecord, hooks and the factory write to the Script directly,
 * and both paths end in Script::calls. Calls that return a task go through Script::Run, which also
 * keeps the cancellation token and lets a scripted behaviour replace the immediate completion,
 * while Dispose and factory requests are only recorded. The Script is held by reference, so it has
 * to outlive the states, hooks and factory that use it.
 */
#pragma once

// Test doubles for the state machine: states, hooks and a factory that write every call they
// receive into one shared Script.

#include <fmt/format.h>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "engine/type_name/TypeName.h"
#include "runtime_state_machine/abstractions/IPureState.h"
#include "runtime_state_machine/abstractions/IState.h"
#include "runtime_state_machine/abstractions/IStateFactory.h"
#include "runtime_state_machine/abstractions/IStateMachineHook.h"
#include "runtime_state_machine/data/StateType.h"
#include "runtime_state_machine/implementations/StateBase.h"

namespace quendle::runtime_state_machine::tests {

using engine::async::CancellationToken;
using engine::async::Task;

enum class RootStateMachineTrigger {
    Initialization = 0,
    MainMenu = 1,
    Game = 2,
    WinScreen = 3,
    UserDeletion = 4
};

struct CoreStatePayload {
    int LevelNumber = 0;
};

struct WinStatePayload {
    int LevelNumber = 0;
    int SecondsInLevel = 0;
    std::string Level;
};

// PayloadTestState picks the overload by its payload type, so a new payload type needs a Describe
// of its own. Level 3 gives "(level 3)".
inline std::string Describe(const CoreStatePayload& payload) {
    return fmt::format("(level {0})", payload.LevelNumber);
}
// Leaves out Level, so two payloads that differ only in that string are recorded alike. Level 3
// won in 42 seconds gives "(won 3 in 42 s)".
inline std::string Describe(const WinStatePayload& payload) {
    return fmt::format("(won {0} in {1} s)", payload.LevelNumber, payload.SecondsInLevel);
}

/// The record of every call, in order, and what a call does when a test wants more than an
/// immediate completion: a behaviour is keyed by "Who.Operation" ("H1.OnBeforeExit",
/// "MainMenuState#2.OnEnter") and may throw at once, return a failed task or a pending one.
class Script {
public:
    using Behaviour = std::function<Task<void>()>;

    std::vector<std::string> calls;
    // Filled by Run alone, so an index here stops matching the same index in `calls` as soon as
    // Record has added an entry.
    std::vector<CancellationToken> tokens;

    // Replaces whatever was set for the key, including a Once that has not been used yet.
    void On(const std::string& key, Behaviour behaviour) {
        _behaviours[key] = {std::move(behaviour), false};
    }
    /// The behaviour runs for the first call only.
    void Once(const std::string& key, Behaviour behaviour) {
        _behaviours[key] = {std::move(behaviour), true};
    }
    // The recorded calls, the tokens and the instance counter stay as they are.
    void ClearBehaviours() { _behaviours.clear(); }

    void Record(std::string call) { calls.push_back(std::move(call)); }

    // The key alone selects the behaviour; `detail` is only added to the recorded text. A
    // behaviour for "CoreGameState#1.OnEnter" therefore applies whatever the payload was.
    Task<void> Run(const std::string& key, const std::string& detail,
                   const CancellationToken& token) {
        // Recorded before the behaviour is looked up, so a call that throws or stays pending is
        // still in the list.
        calls.push_back(key + detail);
        tokens.push_back(token);
        const auto found = _behaviours.find(key);
        if (found == _behaviours.end()) {
            return Task<void>::CompletedTask();
        }
        if (!found->second.once) {
            return found->second.behaviour();
        }
        // Taken out of the map before it runs, so the behaviour may script the same key again
        // without being destroyed under itself. It is used up even when it throws.
        const Behaviour behaviour = std::move(found->second.behaviour);
        _behaviours.erase(found);
        return behaviour();
    }

    // Counts from 1 across all state types on this script: an InitializationState made first is #1
    // and a MainMenuState made next is #2, not #1.
    int NextInstanceNumber() { return ++_instances; }

private:
    struct Entry {
        Behaviour behaviour;
        bool once = false;
    };
    std::map<std::string, Entry> _behaviours;
    int _instances = 0;
};

/// Name and script of one state instance: "<TypeName>#<instance number>".
class StateRecord {
public:
    // The number is drawn at construction, so it follows the order in which states are created,
    // not the order in which they are entered.
    StateRecord(Script& script, std::string_view typeName)
        : _script(script), _name(fmt::format("{0}#{1}", typeName, script.NextInstanceNumber())) {}

    // Builds the key from name and operation: for a first CoreGameState entered with level 3 the
    // key is "CoreGameState#1.OnEnter" and the recorded call is "CoreGameState#1.OnEnter(level
    // 3)".
    Task<void> Run(std::string_view operation, const CancellationToken& token,
                   const std::string& detail = {}) {
        return _script.Run(fmt::format("{0}.{1}", _name, operation), detail, token);
    }
    void Record(std::string_view operation) {
        _script.Record(fmt::format("{0}.{1}", _name, operation));
    }
    const std::string& Name() const { return _name; }

private:
    Script& _script;
    std::string _name;
};

/// Every test state: it carries its record.
class NamedState {
public:
    NamedState(Script& script, std::string_view typeName) : record(script, typeName) {}
    virtual ~NamedState() = default;

    StateRecord record;
};

/// A state entered without a payload.
template <class Derived>
class PureTestState : public abstractions::IPureState, public NamedState {
public:
    // Derived serves only to supply the name, so a subclass must pass itself or its calls are
    // recorded under another type.
    explicit PureTestState(Script& script)
        : NamedState(script, engine::type_name::ShortTypeName<Derived>()) {}

    Task<void> OnEnter(CancellationToken token) override { return record.Run("OnEnter", token); }
    Task<void> OnExit(CancellationToken token) override { return record.Run("OnExit", token); }
    void Dispose() override { record.Record("Dispose"); }
};

/// A state entered with a payload, on the standard payload base.
template <class Derived, class TPayload>
class PayloadTestState : public implementations::StateBase<TPayload>, public NamedState {
public:
    explicit PayloadTestState(Script& script)
        : NamedState(script, engine::type_name::ShortTypeName<Derived>()) {}

    using implementations::StateBase<TPayload>::OnEnter;
    // The using-declaration above keeps any other OnEnter of the base visible; without it this
    // override would hide them.
    Task<void> OnEnter(TPayload payload, CancellationToken token) override {
        return record.Run("OnEnter", token, Describe(payload));
    }
    Task<void> OnExit(CancellationToken token) override { return record.Run("OnExit", token); }
    void Dispose() override { record.Record("Dispose"); }
};

// The inherited constructor takes just the Script, which is the form TestStateFactory uses to make
// a state. The same holds for the states below.
class InitializationState final : public PureTestState<InitializationState> {
    using PureTestState::PureTestState;
};
class MainMenuState final : public PureTestState<MainMenuState> {
    using PureTestState::PureTestState;
};
class UserDataDeletionState final : public PureTestState<UserDataDeletionState> {
    using PureTestState::PureTestState;
};
class CoreGameState final : public PayloadTestState<CoreGameState, CoreStatePayload> {
    using PayloadTestState::PayloadTestState;
};
class WinGameState final : public PayloadTestState<WinGameState, WinStatePayload> {
    using PayloadTestState::PayloadTestState;
};

/// A state with no entry interface at all: only exit and dispose.
class ExitOnlyState final : public abstractions::IState, public NamedState {
public:
    // There is no Derived parameter to take the name from here, so it is written out and has to
    // follow a rename by hand.
    explicit ExitOnlyState(Script& script) : NamedState(script, "ExitOnlyState") {}
    Task<void> OnExit(CancellationToken token) override { return record.Run("OnExit", token); }
    void Dispose() override { record.Record("Dispose"); }
};

/// The name of the state a machine handed to a callback.
inline std::string NameOf(abstractions::IState& state) {
    // A cross-cast between two unrelated bases of the same object. It succeeds only for states
    // that also derive publicly from NamedState; others get the fallback text.
    auto* named = dynamic_cast<NamedState*>(&state);
    return named ? named->record.Name() : "unnamed state";
}

/// Makes the registered state types and records "create <TypeName>" for every request.
class TestStateFactory final : public abstractions::IStateFactory {
public:
    explicit TestStateFactory(Script& script) : _script(script) {}

    template <class TState>
    void Register() {
        RegisterAs<TState, TState>();
    }
    /// Requests for TAsked are answered with a TMade.
    template <class TAsked, class TMade>
    void RegisterAs() {
        // Captures `this`, so the factory must stay alive and in place while its creators are
        // used. Each request makes a new instance with a new number, and registering the same
        // TAsked again replaces the earlier creator.
        _creators[typeid(TAsked)] = [this] { return std::make_shared<TMade>(_script); };
    }

    using IStateFactory::Create;
    std::shared_ptr<abstractions::IState> Create(const data::StateType& type) override {
        // Names the type asked for, even when RegisterAs answers with another one, and is written
        // before the lookup so that a refused request shows up too.
        _script.Record(fmt::format("create {0}", type.ShortName()));
        const auto creator = _creators.find(type.Index());
        if (creator == _creators.end()) {
            throw std::out_of_range(fmt::format("no state '{0}' is registered", type.ShortName()));
        }
        return creator->second();
    }

private:
    Script& _script;
    std::unordered_map<std::type_index, std::function<std::shared_ptr<abstractions::IState>()>>
        _creators;
};

/// Records every call as "<Name>.<Operation>(<payload>)".
class RecordingHook final : public abstractions::IStateMachineHook {
public:
    RecordingHook(Script& script, std::string name) : _script(script), _name(std::move(name)) {}

    // Hook keys carry no instance number, so two hooks on one script need different names to be
    // told apart. A hook "H1" gives "H1.OnBeforeEnter(MainMenuState)".
    Task<void> OnBeforeEnter(data::HookEnterPayload payload, CancellationToken token) override {
        return _script.Run(_name + ".OnBeforeEnter", Describe(payload), token);
    }
    Task<void> OnAfterEnter(data::HookEnterPayload payload, CancellationToken token) override {
        return _script.Run(_name + ".OnAfterEnter", Describe(payload), token);
    }
    Task<void> OnBeforeExit(data::HookExitPayload payload, CancellationToken token) override {
        return _script.Run(_name + ".OnBeforeExit", Describe(payload), token);
    }
    Task<void> OnAfterExit(data::HookExitPayload payload, CancellationToken token) override {
        return _script.Run(_name + ".OnAfterExit", Describe(payload), token);
    }

private:
    // Inside this class these two overloads hide the free Describe functions for state payloads.
    static std::string Describe(const data::HookEnterPayload& payload) {
        return fmt::format("({0})", payload.TargetType.ShortName());
    }
    static std::string Describe(const data::HookExitPayload& payload) {
        // An exit may have no target, in which case the text reads "(MainMenuState -> none)".
        return fmt::format("({0} -> {1})", payload.CurrentType.ShortName(),
                           payload.TargetType ? payload.TargetType->ShortName() : "none");
    }

    Script& _script;
    std::string _name;
};

}  // namespace quendle::runtime_state_machine::tests

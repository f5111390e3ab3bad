/*
 * Pins down how the machine behaves: the order of the steps in a transition, the exact failure
 * texts, what stays current after a failure, and what happens when calls overlap. The tests set up
 * a machine, call it and compare the script's calls, in which a state's number counts creations
 * across all types. Two parameterized suites cover failures: a table of calls that must fail
 * through their task, and a list of transition steps that are each made to fail in three ways.
 * Overlaps are produced by letting a hook return a task that is still pending and calling the
 * machine again before it completes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "StateMachineFixture.h"
#include "engine/async/CancellationSource.h"
#include "engine/async/CompletionSource.h"
#include "engine/async/Delay.h"
#include "runtime_state_machine/data/exceptions/InvalidOperationException.h"
#include "runtime_state_machine/data/exceptions/RuntimeStateMachineException.h"
#include "runtime_state_machine/data/exceptions/StateTypeMismatchException.h"

namespace quendle::runtime_state_machine::tests {
namespace {

using engine::async::CompletionSource;
using engine::async::testing::MessageOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// Configured in a machine but never registered in the factory.
class UnregisteredState final : public PureTestState<UnregisteredState> {
    using PureTestState::PureTestState;
};

// Turns the type of an exception into a value, so that a table row can state which one it expects.
enum class Raised { RuntimeStateMachine, InvalidArgument, InvalidOperation, TypeMismatch, Other };

// Rethrows the stored failure and lets the first matching handler name it. The pointer must not be
// null, so callers first assert that the task is faulted.
Raised KindOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const data::exceptions::RuntimeStateMachineException&) {
        return Raised::RuntimeStateMachine;
    } catch (const data::exceptions::StateTypeMismatchException&) {
        return Raised::TypeMismatch;
    } catch (const data::exceptions::InvalidOperationException&) {
        return Raised::InvalidOperation;
    } catch (const std::invalid_argument&) {
        return Raised::InvalidArgument;
    } catch (...) {
        // Also the expected answer in one row: the error the test factory raises for an
        // unregistered state is none of the types above.
        return Raised::Other;
    }
}

// Builds the failure without throwing it, for the cases where a step reports it through its task.
std::exception_ptr Boom() {
    return std::make_exception_ptr(std::runtime_error("boom"));
}

// ---- Failures of Start and Fire: delivered through the task, with these exact texts ----

struct AsyncFailureCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    // Takes the fixture as an argument because the table is built before any fixture exists. It
    // does its own setup and returns the task of the one call that must fail.
    std::function<Task<void>(StateMachineTest&)> act;
    Raised raised;
    std::string message;
};

class StateMachineFailureTest : public StateMachineTest,
                                public ::testing::WithParamInterface<AsyncFailureCase> {};

TEST_P(StateMachineFailureTest, FailsThroughTheTaskWithTheExactMessage) {
    const AsyncFailureCase& failure = GetParam();
    // Declared outside the assertion, so that the task assigned inside it is still there for the
    // checks below.
    Task<void> task;
    ASSERT_NO_THROW(task = failure.act(*this)) << "a failure must not escape the call";
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_EQ(KindOf(task.Exception()), failure.raised);
    EXPECT_EQ(MessageOf(task.Exception()), failure.message);
}

// Each row runs on a fixture of its own, so one row's setup can't affect the next. The texts name
// the machine by its short name, without the trigger type.
const AsyncFailureCase kAsyncFailures[] = {
    {"StartingARunningMachine",
     [](StateMachineTest& t) {
         t.StartRoot();
         return t.machine->Start({});
     },
     Raised::RuntimeStateMachine, "'StateMachine' is already started."},
    {"StartingARunningMachineWithAPayload",
     [](StateMachineTest& t) {
         t.StartRoot();
         // The overload that takes a payload must refuse a running machine in the same way.
         return t.machine->Start(CoreStatePayload{1}, {});
     },
     Raised::RuntimeStateMachine, "'StateMachine' is already started."},
    {"StartingWithoutAnInitialState", [](StateMachineTest& t) { return t.machine->Start({}); },
     Raised::RuntimeStateMachine,
     "State Machine 'StateMachine' has no initial state. Use 'SetInitialState' method"},
    {"FiringBeforeStart",
     [](StateMachineTest& t) {
         // The table has a row for this trigger, so the only thing missing is the start.
         t.ConfigureRootTable();
         return t.machine->Fire(Trigger::MainMenu, {});
     },
     Raised::RuntimeStateMachine,
     "State Machine 'StateMachine' is not initialized. Use 'Start' method"},
    {"FiringAfterStop",
     [](StateMachineTest& t) {
         t.StartRoot();
         // A stopped machine gives the same answer as one that was never started.
         StateMachineTest::Completed(t.machine->Stop({}));
         return t.machine->Fire(Trigger::Game, CoreStatePayload{1}, {});
     },
     Raised::RuntimeStateMachine,
     "State Machine 'StateMachine' is not initialized. Use 'Start' method"},
    {"FiringFromAStateThatHasNoConfiguration",
     [](StateMachineTest& t) {
         // MainMenuState is only named as a target and never configured itself. The first fire can
         // therefore enter it, and the second finds no configuration to leave it by.
         t.machine->SetInitialState<InitializationState>()
             .Configure<InitializationState>()
             .AllowTransition<MainMenuState>(Trigger::MainMenu);
         StateMachineTest::Completed(t.machine->Start({}));
         StateMachineTest::Completed(t.machine->Fire(Trigger::MainMenu, {}));
         return t.machine->Fire(Trigger::MainMenu, {});
     },
     Raised::InvalidArgument,
     "State Machine 'StateMachine' has no configuration for 'MainMenuState' state."},
    {"FiringATriggerTheEmptyInitialConfigurationLacks",
     [](StateMachineTest& t) {
         // SetInitialState alone already gives the state an empty configuration. That is why the
         // text speaks of the trigger here, and not of a missing configuration as in the row
         // above.
         t.machine->SetInitialState<InitializationState>();
         StateMachineTest::Completed(t.machine->Start({}));
         return t.machine->Fire(Trigger::MainMenu, {});
     },
     Raised::InvalidArgument,
     "State 'InitializationState' is not configured for 'RootStateMachineTrigger.MainMenu' "
     "trigger."},
    {"FiringWinScreenFromTheMainMenu",
     [](StateMachineTest& t) {
         t.StartRoot();
         StateMachineTest::Completed(t.machine->Fire(Trigger::MainMenu, {}));
         return t.machine->Fire(Trigger::WinScreen, WinStatePayload{1, 2, "level"}, {});
     },
     Raised::InvalidArgument,
     "State 'MainMenuState' is not configured for 'RootStateMachineTrigger.WinScreen' trigger."},
    {"FiringWithAPayloadTheTargetDoesNotTake",
     [](StateMachineTest& t) {
         t.StartRoot();
         // The table allows this trigger from the initial state, so the call gets past that check
         // and fails on the payload type the target must accept.
         return t.machine->Fire(Trigger::Game, WinStatePayload{1, 2, "level"}, {});
     },
     Raised::TypeMismatch,
     "State 'CoreGameState' does not implement 'IPayloadedState<WinStatePayload>', which its "
     "entry needs."},
    {"EnteringWithoutAPayloadAStateWithoutAnEntry",
     [](StateMachineTest& t) {
         // The factory can make this state, but it has no entry of any kind, so Start fails once
         // it needs IPureState.
         t.machine->SetInitialState<ExitOnlyState>();
         return t.machine->Start({});
     },
     Raised::TypeMismatch,
     "State 'ExitOnlyState' does not implement 'IPureState', which its entry needs."},
    {"EnteringAStateTheFactoryCannotMake",
     [](StateMachineTest& t) {
         // The factory's own error reaches the caller with its type and text unchanged.
         t.machine->SetInitialState<UnregisteredState>();
         return t.machine->Start({});
     },
     Raised::Other, "no state 'UnregisteredState' is registered"},
};

INSTANTIATE_TEST_SUITE_P(StartAndFire, StateMachineFailureTest, ::testing::ValuesIn(kAsyncFailures),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Configuration faults: thrown at once ----

TEST_F(StateMachineTest, ATriggerAllowedTwiceOnOneStateIsRefusedAndTheFirstRowStays) {
    // The reference is kept so that a later Configure call can be compared with it.
    auto& configuration = machine->SetInitialState<InitializationState>()
                              .Configure<InitializationState>()
                              .AllowTransition<MainMenuState>(Trigger::MainMenu);
    try {
        // The same trigger with another target. The text names the refused target, CoreGameState,
        // and not the state that owns the row.
        configuration.AllowTransition<CoreGameState>(Trigger::MainMenu);
        FAIL() << "the second row was accepted";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(),
                     "State 'CoreGameState' is already configured for "
                     "'RootStateMachineTrigger.MainMenu' trigger.");
    }
    // Asking again for a configured state returns the existing configuration, so its rows aren't
    // lost.
    EXPECT_EQ(&machine->Configure<InitializationState>(), &configuration);

    // Running the machine shows which row survived: the trigger still leads to the main menu.
    Completed(machine->Start({}));
    Completed(machine->Fire(Trigger::MainMenu, {}));
    EXPECT_THAT(script.calls, Contains("create MainMenuState"));
    EXPECT_THAT(script.calls, Not(Contains("create CoreGameState")));
}

TEST_F(StateMachineTest, AHookAddedTwiceIsRefusedWithItsFullTypeName) {
    const auto hook = AddHook("H1");
    try {
        // It is the same object that is refused, not the same type: other tests attach two
        // RecordingHook objects side by side.
        machine->AddHook(hook);
        FAIL() << "the hook was attached twice";
    } catch (const data::exceptions::InvalidOperationException& error) {
        EXPECT_STREQ(error.what(),
                     "This hook already attached to the state machine "
                     "quendle::runtime_state_machine::tests::RecordingHook");
    }
    StartRoot();
    Completed(machine->Fire(Trigger::MainMenu, {}));
    // One call, not two, shows that the refused attempt left only the first attachment.
    EXPECT_EQ(
        std::count(script.calls.begin(), script.calls.end(), "H1.OnBeforeEnter(MainMenuState)"), 1);
}

TEST_F(StateMachineTest, ARejectedTriggerChangesNothing) {
    StartRoot();
    AddHook("H1");
    Completed(machine->Fire(Trigger::MainMenu, {}));
    script.calls.clear();

    // MainMenuState has no row for WinScreen, and the table is consulted before a hook or state is
    // touched.
    Task<void> rejected = machine->Fire(Trigger::WinScreen, WinStatePayload{}, {});
    ASSERT_TRUE(rejected.IsFaulted());
    EXPECT_TRUE(script.calls.empty()) << "no hook, no exit, no creation";

    Completed(machine->Fire(Trigger::Game, CoreStatePayload{5}, {}));
    // The first recorded step still leaves MainMenuState, which proves that it stayed current and
    // usable.
    EXPECT_EQ(script.calls.front(), "H1.OnBeforeExit(MainMenuState -> CoreGameState)");
}

TEST_F(StateMachineTest, AfterAStateOfTheWrongKindTheOldStateIsDisposedAndNoneIsCurrent) {
    StartRoot();
    // The row for Game exists, but its target CoreGameState takes a CoreStatePayload and not a
    // WinStatePayload.
    Task<void> wrongKind = machine->Fire(Trigger::Game, WinStatePayload{}, {});
    ASSERT_TRUE(wrongKind.IsFaulted());
    // The mismatch shows only once the new state has been created, and by then the old one has
    // been exited and disposed. There is no way back to it.
    EXPECT_THAT(script.calls, ElementsAre("InitializationState#1.OnExit",
                                          "InitializationState#1.Dispose", "create CoreGameState"));

    // With no current state, even a trigger and payload that would have fitted are refused, as on
    // a machine that was not started.
    Task<void> next = machine->Fire(Trigger::Game, CoreStatePayload{1}, {});
    ASSERT_TRUE(next.IsFaulted());
    EXPECT_EQ(KindOf(next.Exception()), Raised::RuntimeStateMachine);

    script.calls.clear();
    // Stop followed by Start is the way out of this condition. Stop has no state to exit, so it
    // records nothing.
    Completed(machine->Stop({}));
    EXPECT_TRUE(script.calls.empty()) << "the disposed state is not exited again";
    Completed(machine->Start({}));
}

// ---- One transition, step by step ----

TEST_F(StateMachineTest, ATransitionWithTwoHooksRunsEveryStepInOrderAndHasEndedWhenFireReturns) {
    StartRoot();
    AddHook("H1");
    AddHook("H2");
    engine::async::CancellationSource source;

    Task<void> fire = machine->Fire(Trigger::MainMenu, source.Token());

    // No step waits for anything here, so the whole transition runs inside the call to Fire.
    EXPECT_TRUE(fire.IsCompleted());
    Completed(std::move(fire));
    // Within each round the hooks run in the order they were attached. The old state is disposed
    // after the last exit hook and before the new one is created, and subscribers hear of the
    // change at the very end.
    EXPECT_THAT(script.calls,
                ElementsAre("H1.OnBeforeExit(InitializationState -> MainMenuState)",
                            "H2.OnBeforeExit(InitializationState -> MainMenuState)",
                            "InitializationState#1.OnExit",
                            "H1.OnAfterExit(InitializationState -> MainMenuState)",
                            "H2.OnAfterExit(InitializationState -> MainMenuState)",
                            "InitializationState#1.Dispose", "create MainMenuState",
                            "H1.OnBeforeEnter(MainMenuState)", "H2.OnBeforeEnter(MainMenuState)",
                            "MainMenuState#2.OnEnter", "H1.OnAfterEnter(MainMenuState)",
                            "H2.OnAfterEnter(MainMenuState)", "state changed MainMenuState#2"));
    // Four rounds of two hooks give eight calls, and OnExit and OnEnter make ten. Disposal,
    // creation and the change notification carry no token, which accounts for the other three of
    // the thirteen calls.
    ASSERT_EQ(script.tokens.size(), 10u);
    for (const auto& token : script.tokens) {
        EXPECT_EQ(token, source.Token()) << "every hook and state call gets the caller's token";
    }
}

TEST_F(StateMachineTest, StartEntersTheInitialStateWithoutAnyExitStep) {
    ConfigureRootTable();
    // Attached before the start, unlike in the tests that call StartRoot first, so that the hook
    // sees the initial entry.
    AddHook("H1");
    Completed(machine->Start({}));
    EXPECT_THAT(script.calls,
                ElementsAre("create InitializationState", "H1.OnBeforeEnter(InitializationState)",
                            "InitializationState#1.OnEnter", "H1.OnAfterEnter(InitializationState)",
                            "state changed InitializationState#1"));
}

TEST_F(StateMachineTest, PayloadsReachTheEntryOfPayloadStates) {
    machine->SetInitialState<CoreGameState>()
        .Configure<CoreGameState>()
        .AllowTransition<WinGameState>(Trigger::WinScreen);
    Completed(machine->Start(CoreStatePayload{4}, {}));
    // The recorded text shows the first two values, 4 and 93, as won 4 in 93 s.
    Completed(machine->Fire(Trigger::WinScreen, WinStatePayload{4, 93, "2 7 6"}, {}));
    EXPECT_THAT(script.calls, Contains("CoreGameState#1.OnEnter(level 4)"));
    EXPECT_THAT(script.calls, Contains("WinGameState#2.OnEnter(won 4 in 93 s)"));
}

TEST_F(StateMachineTest, APayloadStateEnteredWithoutAPayloadRunsNoEntryCode) {
    StartRoot();
    AddHook("H1");
    // No payload is given, although CoreGameState expects one. This is no failure: only its own
    // entry is left out, while the hooks and the notification still run. ExitOnlyState, in the
    // failure table, is refused instead.
    Completed(machine->Fire(Trigger::Game, {}));
    EXPECT_THAT(script.calls, Contains("create CoreGameState"));
    EXPECT_THAT(script.calls, Not(Contains(HasSubstr("CoreGameState#2.OnEnter"))));
    EXPECT_THAT(script.calls, Contains("H1.OnAfterEnter(CoreGameState)"));
    EXPECT_EQ(script.calls.back(), "state changed CoreGameState#2");
}

TEST_F(StateMachineTest, ReenteringTheSameStateTypeDisposesTheFirstInstanceBeforeMakingTheNext) {
    StartRoot();
    // Makes CoreGameState#2, the instance that the second fire has to replace.
    Completed(machine->Fire(Trigger::Game, CoreStatePayload{1}, {}));
    script.calls.clear();

    Completed(machine->Fire(Trigger::Game, CoreStatePayload{2}, {}));

    // The old instance is disposed before the next is created, even though both have the same
    // type, so nothing is reused.
    EXPECT_THAT(
        script.calls,
        ElementsAre("CoreGameState#2.OnExit", "CoreGameState#2.Dispose", "create CoreGameState",
                    "CoreGameState#3.OnEnter(level 2)", "state changed CoreGameState#3"));
}

TEST_F(StateMachineTest, StopThenStartEntersANewInitialStateWithTheHooksStillAttached) {
    StartRoot();
    AddHook("H1");
    Completed(machine->Fire(Trigger::MainMenu, {}));
    script.calls.clear();

    Completed(machine->Stop({}));
    // Stop has no target, so the hooks are told none. As in a transition, the state is disposed
    // after the exit hooks have finished.
    EXPECT_THAT(script.calls,
                ElementsAre("H1.OnBeforeExit(MainMenuState -> none)", "MainMenuState#2.OnExit",
                            "H1.OnAfterExit(MainMenuState -> none)", "MainMenuState#2.Dispose"));
    script.calls.clear();

    Completed(machine->Start({}));
    // The new initial state is number 3, after InitializationState#1 and MainMenuState#2, so it is
    // a new object and not the first one revived.
    EXPECT_THAT(script.calls,
                ElementsAre("create InitializationState", "H1.OnBeforeEnter(InitializationState)",
                            "InitializationState#3.OnEnter", "H1.OnAfterEnter(InitializationState)",
                            "state changed InitializationState#3"));
}

TEST_F(StateMachineTest, StoppingOrDisposingAMachineThatNeverStartedDoesNothing) {
    ConfigureRootTable();
    AddHook("H1");
    // Disposing before the first start does not use the machine up: the Start at the end must
    // still succeed.
    machine->Dispose();
    Completed(machine->Stop({}));
    EXPECT_TRUE(script.calls.empty());
    Completed(machine->Start({}));
}

TEST_F(StateMachineTest, DisposeDisposesOnlyTheCurrentState) {
    StartRoot();
    AddHook("H1");
    machine->Dispose();
    // Unlike Stop, Dispose runs neither OnExit nor the hooks, although one is attached.
    EXPECT_THAT(script.calls, ElementsAre("InitializationState#1.Dispose"));
}

TEST_F(StateMachineTest, StateChangeSubscribersRunInOrderUntilUnsubscribed) {
    StartRoot();
    // The returned value identifies this subscription and is what the unsubscribe call needs.
    const auto second = machine->SubscribeOnStateChanged(
        [this](abstractions::IState& state) { script.Record("second saw " + NameOf(state)); });
    Completed(machine->Fire(Trigger::MainMenu, {}));
    machine->UnsubscribeOnStateChanged(second);
    // MainMenuState allows MainMenu to itself, so this is a real second change, and only the
    // fixture's own subscriber is left to report it.
    Completed(machine->Fire(Trigger::MainMenu, {}));
    std::vector<std::string> notifications;
    // Keeps only the lines of the two subscribers, so the steps of the transitions don't matter to
    // the comparison.
    std::copy_if(script.calls.begin(), script.calls.end(), std::back_inserter(notifications),
                 [](const std::string& call) {
                     return call.find(" saw ") != std::string::npos ||
                            call.starts_with("state changed");
                 });
    EXPECT_THAT(notifications,
                ElementsAre("state changed MainMenuState#2", "second saw MainMenuState#2",
                            "state changed MainMenuState#3"));
}

TEST_F(StateMachineTest, TheMachineWritesItsStartAndTransitionLines) {
    StartRoot();
    Completed(machine->Fire(Trigger::MainMenu, {}));
    // StartRoot clears the script but not this logger, so the line about the start is still there.
    EXPECT_THAT(machineLog->TextsAt(logger::LogLevel::Debug),
                ElementsAre("State machine with trigger type: TTrigger has been started",
                            "For state machine with trigger type: TTrigger triggered transition "
                            "to the state: MainMenuState"));
    EXPECT_EQ(machineLog->Lines().size(), 2u);
}

// ---- A failing step ends the transition where it happened ----

enum class FailureMode { ThrownAtOnce, FaultedTask, FailedAfterSuspension };

struct StepFailureCase {
    // The beginning of a recorded call. H1.OnBeforeExit stands for the call that goes on with the
    // two state names in brackets.
    const char* step;
    // True for steps that come after the old state was disposed, which decides what is current
    // after the failure.
    bool duringEntry;
};

class StepFailureTest
    : public StateMachineTest,
      public ::testing::WithParamInterface<std::tuple<StepFailureCase, FailureMode>> {};

TEST_P(StepFailureTest, EndsTheTransitionAtThatStep) {
    const auto& [failure, mode] = GetParam();
    StartRoot();
    AddHook("H1");
    AddHook("H2");
    // The lambda below holds a copy, and completing this one also completes the task that the copy
    // handed out.
    CompletionSource<void> pending;
    script.On(failure.step, [mode = mode, pending]() -> Task<void> {
        // Three ways for a step to fail: by throwing before it returns a task, by returning a task
        // that has already failed, and by returning one that fails later.
        switch (mode) {
            case FailureMode::ThrownAtOnce:
                throw std::runtime_error("boom");
            case FailureMode::FaultedTask:
                return Task<void>::FromException(Boom());
            case FailureMode::FailedAfterSuspension:
                return pending.GetTask();
        }
        // The cases above all leave the function, so this only gives a value to paths the compiler
        // can't rule out.
        return Task<void>::CompletedTask();
    });

    Task<void> fire;
    // Even a step that throws at once must not make Fire throw; the failure has to arrive through
    // the task.
    ASSERT_NO_THROW(fire = machine->Fire(Trigger::MainMenu, {}));
    // The transition has to be waiting at this point. Failing the pending task then resumes it at
    // once, so the checks below need no further waiting.
    if (mode == FailureMode::FailedAfterSuspension) {
        EXPECT_FALSE(fire.IsCompleted());
        pending.TrySetException(Boom());
    }

    ASSERT_TRUE(fire.IsFaulted());
    EXPECT_EQ(MessageOf(fire.Exception()), "boom");
    EXPECT_THAT(script.calls.back(), StartsWith(failure.step)) << "the later steps are skipped";
    EXPECT_THAT(script.calls, Not(Contains(StartsWith("state changed"))));
    // A failure in an exit step comes before the old state's disposal, so the count is 0. A
    // failure in an entry step comes after it, so the count is 1.
    EXPECT_EQ(std::count(script.calls.begin(), script.calls.end(), "InitializationState#1.Dispose"),
              failure.duringEntry ? 1 : 0);

    // The next transition leaves whatever the failure left current.
    script.ClearBehaviours();
    script.calls.clear();
    // Both possible current states have a row for Game, so the same call works in either case. The
    // first hook call then names the state being left: the new one if entry had begun, otherwise
    // the old one.
    Completed(machine->Fire(Trigger::Game, CoreStatePayload{1}, {}));
    EXPECT_EQ(script.calls.front(), failure.duringEntry
                                        ? "H1.OnBeforeExit(MainMenuState -> CoreGameState)"
                                        : "H1.OnBeforeExit(InitializationState -> CoreGameState)");
}

// Listed in the order in which the steps run. The flag changes where the old state is disposed and
// the new one made. Ten steps in three modes give thirty tests.
const StepFailureCase kSteps[] = {
    {"H1.OnBeforeExit", false},
    {"H2.OnBeforeExit", false},
    {"InitializationState#1.OnExit", false},
    {"H1.OnAfterExit", false},
    {"H2.OnAfterExit", false},
    {"H1.OnBeforeEnter", true},
    {"H2.OnBeforeEnter", true},
    {"MainMenuState#2.OnEnter", true},
    {"H1.OnAfterEnter", true},
    {"H2.OnAfterEnter", true},
};

std::string StepFailureName(
    const ::testing::TestParamInfo<std::tuple<StepFailureCase, FailureMode>>& info) {
    std::string name = std::get<0>(info.param).step;
    // Test names may not contain dots or hash signs. InitializationState#1.OnExit in the first
    // mode becomes InitializationState1OnExit_ThrownAtOnce.
    std::erase_if(name, [](char c) { return c == '.' || c == '#'; });
    // Indexed by the value of the mode, so the order must match the FailureMode enumeration.
    constexpr const char* kModes[] = {"ThrownAtOnce", "FaultedTask", "FailedAfterSuspension"};
    return name + "_" + kModes[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(Steps, StepFailureTest,
                         ::testing::Combine(::testing::ValuesIn(kSteps),
                                            ::testing::Values(FailureMode::ThrownAtOnce,
                                                              FailureMode::FaultedTask,
                                                              FailureMode::FailedAfterSuspension)),
                         StepFailureName);

// ---- No lock, no queue ----

TEST_F(StateMachineTest, AFireDuringASuspendedExitIsCheckedAgainstTheOldState) {
    StartRoot();
    Completed(machine->Fire(Trigger::MainMenu, {}));
    AddHook("H1");
    // Only the next matching call waits, for 0.5 seconds on the manual clock, so time moves only
    // when the test advances it.
    script.Once("H1.OnBeforeExit", [] { return engine::async::Delay(0.5); });

    Task<void> toGame = machine->Fire(Trigger::Game, CoreStatePayload{3}, {});
    ASSERT_FALSE(toGame.IsCompleted());

    // The first transition has not left MainMenuState yet, so this call is checked against that
    // state. It is refused at once and not queued until CoreGameState is current.
    Task<void> toWin = machine->Fire(Trigger::WinScreen, WinStatePayload{3, 40, "level"}, {});
    ASSERT_TRUE(toWin.IsFaulted())
        << "WinScreen is allowed from the target, not from the old state";
    EXPECT_EQ(MessageOf(toWin.Exception()),
              "State 'MainMenuState' is not configured for 'RootStateMachineTrigger.WinScreen' "
              "trigger.");

    clock->Advance(0.4);
    EXPECT_FALSE(toGame.IsCompleted());
    // 0.4 and 0.1 together reach the 0.5 of the delay, and Advance finishes the waiting transition
    // before it returns.
    clock->Advance(0.1);
    Completed(std::move(toGame));
    Completed(machine->Fire(Trigger::WinScreen, WinStatePayload{3, 40, "level"}, {}));
    // The states so far were the initial one, the main menu and the game, so this is number 4. The
    // refused call created none.
    EXPECT_EQ(script.calls.back(), "state changed WinGameState#4");
}

TEST_F(StateMachineTest, AFireDuringASuspendedEntryIsCheckedAgainstTheNewStateAndRunsAtOnce) {
    StartRoot();
    Completed(machine->Fire(Trigger::MainMenu, {}));
    AddHook("H1");
    script.calls.clear();
    CompletionSource<void> entering;
    // Holds the first transition in its last hook round, when CoreGameState is already current.
    // Only one call is held, so the second transition passes the same hook freely.
    script.Once("H1.OnAfterEnter", [entering] { return entering.GetTask(); });

    Task<void> toGame = machine->Fire(Trigger::Game, CoreStatePayload{3}, {});
    ASSERT_FALSE(toGame.IsCompleted());
    // Allowed because CoreGameState is current by now. It runs to its end while the first
    // transition is still waiting.
    Completed(machine->Fire(Trigger::WinScreen, WinStatePayload{3, 40, "level"}, {}));
    ASSERT_FALSE(toGame.IsCompleted());
    entering.TrySetResult();
    Completed(std::move(toGame));

    EXPECT_THAT(
        script.calls,
        ElementsAre("H1.OnBeforeExit(MainMenuState -> CoreGameState)", "MainMenuState#2.OnExit",
                    "H1.OnAfterExit(MainMenuState -> CoreGameState)", "MainMenuState#2.Dispose",
                    "create CoreGameState", "H1.OnBeforeEnter(CoreGameState)",
                    "CoreGameState#3.OnEnter(level 3)", "H1.OnAfterEnter(CoreGameState)",
                    // The second transition runs while the first waits in its hook.
                    "H1.OnBeforeExit(CoreGameState -> WinGameState)", "CoreGameState#3.OnExit",
                    "H1.OnAfterExit(CoreGameState -> WinGameState)", "CoreGameState#3.Dispose",
                    "create WinGameState", "H1.OnBeforeEnter(WinGameState)",
                    "WinGameState#4.OnEnter(won 3 in 40 s)", "H1.OnAfterEnter(WinGameState)",
                    "state changed WinGameState#4",
                    // The first one ends and reports the state that is current now.
                    "state changed WinGameState#4"));
}

TEST_F(StateMachineTest, HooksChangedDuringATransitionTakePartFromTheNextRoundOfCalls) {
    StartRoot();
    const auto h1 = AddHook("H1");
    const auto h2 = AddHook("H2");
    CompletionSource<void> exiting;
    // Holds the first round of hook calls open, so that the hooks can be changed while it is in
    // progress.
    script.Once("H1.OnBeforeExit", [exiting] { return exiting.GetTask(); });

    Task<void> fire = machine->Fire(Trigger::MainMenu, {});
    ASSERT_FALSE(fire.IsCompleted());
    // H2 still gets its OnBeforeExit call below, because a round that has begun keeps the hooks it
    // began with.
    machine->RemoveHook(h2);
    AddHook("H3");
    machine->RemoveHook(h1);  // the root controller re-attaches its loading hook this way
    // Removing and adding H1 moves it behind H3, so from the next round on the order is H3, H1.
    machine->AddHook(h1);
    // Removing a hook that was never attached is accepted and changes nothing.
    machine->RemoveHook(std::make_shared<RecordingHook>(script, "never attached"));
    exiting.TrySetResult();
    Completed(std::move(fire));

    EXPECT_THAT(script.calls,
                ElementsAre("H1.OnBeforeExit(InitializationState -> MainMenuState)",
                            "H2.OnBeforeExit(InitializationState -> MainMenuState)",
                            "InitializationState#1.OnExit",
                            "H3.OnAfterExit(InitializationState -> MainMenuState)",
                            "H1.OnAfterExit(InitializationState -> MainMenuState)",
                            "InitializationState#1.Dispose", "create MainMenuState",
                            "H3.OnBeforeEnter(MainMenuState)", "H1.OnBeforeEnter(MainMenuState)",
                            "MainMenuState#2.OnEnter", "H3.OnAfterEnter(MainMenuState)",
                            "H1.OnAfterEnter(MainMenuState)", "state changed MainMenuState#2"));
}

TEST_F(StateMachineTest, AStopThatOvertakesASuspendedTransitionEndsItWithAFailure) {
    StartRoot();
    AddHook("H1");
    CompletionSource<void> exiting;
    script.Once("H1.OnBeforeExit", [exiting] { return exiting.GetTask(); });

    Task<void> fire = machine->Fire(Trigger::MainMenu, {});
    // Stop calls the same hook, but the one held call is already used up, so it completes without
    // waiting for the transition.
    Completed(machine->Stop({}));
    exiting.TrySetResult();

    // Once resumed, the transition finds the machine stopped and ends with a failure before it
    // creates the new state.
    ASSERT_TRUE(fire.IsFaulted());
    EXPECT_EQ(KindOf(fire.Exception()), Raised::InvalidOperation);
    EXPECT_EQ(MessageOf(fire.Exception()),
              "State Machine 'StateMachine' was stopped while a transition was running.");
    EXPECT_THAT(script.calls, Not(Contains("create MainMenuState")));
    // The overtaken transition leaves nothing behind that would block a new start.
    Completed(machine->Start({}));
}

}  // namespace
}  // namespace quendle::runtime_state_machine::tests

/*
 * Provides the machine that the state machine and logging hook tests run, with test doubles for
 * its factory, hooks and clock. The factory, the states and the hooks write to one script, so
 * script.calls gives a single order across all of them. A test sets up a table, fires triggers and
 * compares that list. SetUp begins the watch for leaked frames and unobserved failures, and
 * TearDown reports them after it has released the machine.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/ManualClock.h"
#include "engine/async/Task.h"
#include "engine/async/TaskDiagnostics.h"
#include "engine/async/UnobservedFailures.h"
#include "runtime_state_machine/implementations/StateMachine.h"
#include "support/AsyncTestFixture.h"
#include "support/RecordingLogger.h"
#include "support/StateMachineTestDoubles.h"

namespace quendle::runtime_state_machine::tests {

using Machine = implementations::StateMachine<RootStateMachineTrigger>;
using Trigger = RootStateMachineTrigger;

/// A machine over the root triggers with a recording factory (every test state registered), a
/// capturing logger, a manual clock as the current scheduler, the state changes recorded, and
/// after every test a check that no task frame outlived it and nothing went unobserved.
class StateMachineTest : public ::testing::Test {
public:
    StateMachineTest() {
        factory->Register<InitializationState>();
        factory->Register<MainMenuState>();
        factory->Register<CoreGameState>();
        factory->Register<WinGameState>();
        factory->Register<UserDataDeletionState>();
        factory->Register<ExitOnlyState>();
        // Subscribed before a test can add its own subscriber, so this line comes first in each
        // round of notifications.
        machine->SubscribeOnStateChanged([this](abstractions::IState& state) {
            script.Record("state changed " + NameOf(state));
        });
    }

    void SetUp() override {
        _framesBefore = engine::async::TaskDiagnostics::LiveFrames();
        // The failure is kept as text and reported in TearDown, where it counts against the test
        // that caused it.
        engine::async::UnobservedFailures::SetHandlerWithOrigin(
            [this](std::exception_ptr failure, const char*) {
                unobserved.push_back(engine::async::testing::MessageOf(failure));
            });
    }

    void TearDown() override {
        // The machine and the clock go before the count is read, so that frames they still held
        // are released first.
        machine.reset();
        clock.reset();
        if constexpr (engine::async::TaskDiagnostics::IsCounting) {
            EXPECT_EQ(engine::async::TaskDiagnostics::LiveFrames(), _framesBefore)
                << "a task frame leaked";
        }
        for (const auto& failure : unobserved) {
            ADD_FAILURE() << "unobserved failure: " << failure;
        }
        // The handler captures this fixture, so it must be removed before the fixture is
        // destroyed.
        engine::async::UnobservedFailures::SetHandlerWithOrigin({});
    }

    /// The root flow's table, registered in the root controller's order.
    void ConfigureRootTable() {
        // Sets the table up without starting the machine. Tests rely on its gaps: WinScreen is
        // allowed from CoreGameState alone, so firing it from the main menu is refused.
        machine->SetInitialState<InitializationState>();
        machine->Configure<InitializationState>()
            .AllowTransition<MainMenuState>(Trigger::MainMenu)
            .AllowTransition<CoreGameState>(Trigger::Game);
        machine->Configure<MainMenuState>()
            .AllowTransition<CoreGameState>(Trigger::Game)
            .AllowTransition<MainMenuState>(Trigger::MainMenu)
            .AllowTransition<UserDataDeletionState>(Trigger::UserDeletion);
        machine->Configure<CoreGameState>()
            .AllowTransition<MainMenuState>(Trigger::MainMenu)
            .AllowTransition<WinGameState>(Trigger::WinScreen)
            .AllowTransition<CoreGameState>(Trigger::Game)
            .AllowTransition<UserDataDeletionState>(Trigger::UserDeletion);
        machine->Configure<WinGameState>()
            .AllowTransition<MainMenuState>(Trigger::MainMenu)
            .AllowTransition<CoreGameState>(Trigger::Game);
        machine->Configure<UserDataDeletionState>()
            .AllowTransition<MainMenuState>(Trigger::MainMenu)
            .AllowTransition<CoreGameState>(Trigger::Game);
    }

    // The name starts the hook's recorded calls, as in H1.OnBeforeExit, and the returned pointer
    // lets a test remove the hook or attach it again.
    std::shared_ptr<RecordingHook> AddHook(const std::string& name) {
        auto hook = std::make_shared<RecordingHook>(script, name);
        machine->AddHook(hook);
        return hook;
    }

    /// Awaits a task that must have completed: rethrows its failure, if any.
    static void Completed(engine::async::Task<void>&& task) {
        // A failed ASSERT leaves only this function, so GetResult is not called on a pending task,
        // but the calling test goes on.
        ASSERT_TRUE(task.IsCompleted()) << "the task is still pending";
        task.GetResult();
    }

    /// Starts the root table's machine and forgets what that recorded.
    void StartRoot() {
        ConfigureRootTable();
        Completed(machine->Start({}));
        // Clearing the calls doesn't restart the numbering: the initial state was number 1, so the
        // next state made is number 2.
        script.calls.clear();
        script.tokens.clear();
    }

    // Declared first because the factory below is built from it, which also means it is destroyed
    // last.
    Script script;
    std::shared_ptr<TestStateFactory> factory = std::make_shared<TestStateFactory>(script);
    std::shared_ptr<quendle::tests::RecordingLogger> machineLog =
        std::make_shared<quendle::tests::RecordingLogger>();
    std::unique_ptr<engine::async::ManualClock> clock =
        std::make_unique<engine::async::ManualClock>();
    std::unique_ptr<Machine> machine = std::make_unique<Machine>(factory, machineLog);
    std::vector<std::string> unobserved;

private:
    std::int64_t _framesBefore = 0;
};

}  // namespace quendle::runtime_state_machine::tests

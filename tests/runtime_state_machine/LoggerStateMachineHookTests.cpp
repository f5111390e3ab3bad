/*
 * Checks the text, level and order of the lines that the logging hook writes. Each test attaches
 * the hook to the fixture's machine, runs it through the root table and reads the lines back from
 * a logger that only the hook uses.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "StateMachineFixture.h"
#include "runtime_state_machine/implementations/LoggerStateMachineHook.h"
#include "support/RecordingLogger.h"

namespace quendle::runtime_state_machine::tests {
namespace {

using quendle::tests::RecordingLogger;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::Field;

class LoggerStateMachineHookTest : public StateMachineTest {
protected:
    void AttachLoggingHook() {
        // The hook gets its own logger, not the machine's, so the machine's start and transition
        // lines can't mix with the ones under test.
        machine->AddHook(std::make_shared<implementations::LoggerStateMachineHook>(hookLog));
    }

    std::shared_ptr<RecordingLogger> hookLog = std::make_shared<RecordingLogger>();
};

TEST_F(LoggerStateMachineHookTest, WritesOneDebugLineAroundEveryExitAndEntryWithFullTypeNames) {
    ConfigureRootTable();
    AttachLoggingHook();
    Completed(machine->Start({}));
    Completed(machine->Fire(Trigger::Game, CoreStatePayload{2}, {}));

    EXPECT_THAT(
        hookLog->TextsAt(logger::LogLevel::Debug),
        ElementsAre(
            "Starting enter to the state: "
            "quendle::runtime_state_machine::tests::InitializationState",
            "Entered state: quendle::runtime_state_machine::tests::InitializationState",
            "Starting exit from the state: "
            "quendle::runtime_state_machine::tests::InitializationState",
            "Exit from the state finished: "
            "quendle::runtime_state_machine::tests::InitializationState",
            "Starting enter to the state: quendle::runtime_state_machine::tests::CoreGameState",
            "Entered state: quendle::runtime_state_machine::tests::CoreGameState"));
    // Start gives two lines and the one transition gives four, six in all. TextsAt picks out a
    // single level, so this total is what would catch an extra line at another level.
    EXPECT_EQ(hookLog->Lines().size(), 6u) << "debug lines only";
}

TEST_F(LoggerStateMachineHookTest, StopWritesOnlyTheTwoExitLinesNamingTheCurrentState) {
    ConfigureRootTable();
    AttachLoggingHook();
    Completed(machine->Start({}));
    Completed(machine->Fire(Trigger::MainMenu, {}));
    // Drops the six lines of the start and the transition, leaving only what Stop writes.
    hookLog->Clear();

    Completed(machine->Stop({}));

    EXPECT_THAT(hookLog->Lines(),
                ElementsAre(Field(&RecordingLogger::Line::message,
                                  "Starting exit from the state: "
                                  "quendle::runtime_state_machine::tests::MainMenuState"),
                            Field(&RecordingLogger::Line::message,
                                  "Exit from the state finished: "
                                  "quendle::runtime_state_machine::tests::MainMenuState")));
    // The check above compares only the messages, so the level is checked separately.
    EXPECT_THAT(hookLog->Lines(),
                Each(Field(&RecordingLogger::Line::level, logger::LogLevel::Debug)));
}

}  // namespace
}  // namespace quendle::runtime_state_machine::tests

/*
 * Takes the process-wide log manager through its life: a logger is requested before
 * initialization, lines are written to console and file, and then the application quits. The same
 * expectations run over the captured console text and the file, so both outputs must carry the
 * same lines. Failures of forgotten tasks are followed as well, since they are logged until the
 * quit and go to the error stream afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/async/Forget.h"
#include "engine/async/OperationCanceledException.h"
#include "engine/async/Task.h"
#include "logger/managers/LogManager.h"
#include "support/Files.h"
#include "support/TempFolder.h"

namespace quendle::tests::logging {
// Only its qualified name matters: it becomes the logger's name in the expected lines.
struct RootGameController {};
}  // namespace quendle::tests::logging

namespace {

using quendle::engine::async::Forget;
using quendle::engine::async::OperationCanceledException;
using quendle::engine::async::Task;
using quendle::logger::LogLevel;
using quendle::logger::managers::LogManager;
using quendle::tests::ReadFile;
using quendle::tests::TempFolder;

// The unreachable co_return makes this a coroutine, so the exception is stored in the task instead
// of leaving the call.
Task<void> FailsAtOnce() {
    throw std::runtime_error("level catalogue missing");
    co_return;
}

Task<void> CanceledAtOnce() {
    throw OperationCanceledException();
    co_return;
}

// The manager is process-wide, so its whole life (first use, initialize, write, quit) is one
// test.
TEST(LogManagerTest, ATraceLineReachesConsoleAndFileUntilTheApplicationQuits) {
    TempFolder dataFolder;
    TempFolder otherFolder;
    // Requested before Initialize on purpose: a logger handed out this early must still write to
    // the file once there is one.
    const auto early = LogManager::GetLogger("Early");

    LogManager::Initialize(dataFolder.Path() / "data");
    // The second call must have no effect, so the path stays in the first folder and no log
    // appears in this one.
    LogManager::Initialize(otherFolder.Path());
    EXPECT_EQ(LogManager::PathToLogs(), dataFolder.Path() / "data" / "Current.log");
    EXPECT_EQ(LogManager::LogsFile, "Current.log");

    const auto logger = LogManager::GetLogger<quendle::tests::logging::RootGameController>();
    testing::internal::CaptureStdout();
    logger->Trace("Additional reserved memory: {0} MB", 10);
    // Placeholders go by index and not by order, so this gives "first before second".
    LogManager::Logger()->Information("{1} before {0}", "second", "first");
    early->Debug("made before the file existed");
    Forget(FailsAtOnce(), "LoadLevels");
    // A cancelled task is expected to be logged as Debug, while the failed one above is an Error.
    Forget(CanceledAtOnce(), "Preload");
    const std::string console = testing::internal::GetCapturedStdout();

    const std::string file = ReadFile(LogManager::PathToLogs());
    for (const std::string& text : {console, file}) {
        EXPECT_NE(text.find("[Trace] [quendle::tests::logging::RootGameController] Additional "
                            "reserved memory: 10 MB\n"),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find("[Information] [Global] first before second\n"), std::string::npos)
            << text;
        EXPECT_NE(text.find("[Debug] [Early] made before the file existed\n"), std::string::npos)
            << text;
        EXPECT_NE(text.find("[Error] [quendle::engine::async::UnobservedFailures] Unobserved "
                            "failure of forgotten work (LoadLevels) [std::runtime_error: level "
                            "catalogue missing]\n"),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find("[Debug] [quendle::engine::async::UnobservedFailures] Forgotten work "
                            "was cancelled (Preload)"),
                  std::string::npos)
            << text;
    }
    EXPECT_FALSE(std::filesystem::exists(otherFolder.Path() / "Current.log"));
    EXPECT_TRUE(logger->IsEnabled(LogLevel::Trace));

    // From here on loggers must stay silent, both the one already held and one requested later,
    // and asking for one must still return a usable object.
    LogManager::OnApplicationQuit();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    logger->Critical("after quit");
    LogManager::GetLogger("Late")->Critical("after quit");
    // The loggers are off, so this failure has to reach the error stream to avoid being lost.
    Forget(FailsAtOnce(), "AfterQuit");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("level catalogue missing"),
              std::string::npos);
    // Compares with the text read before the quit, so even one late line in the file would show.
    EXPECT_EQ(ReadFile(LogManager::PathToLogs()), file);
    EXPECT_FALSE(logger->IsEnabled(LogLevel::Critical));
}

}  // namespace

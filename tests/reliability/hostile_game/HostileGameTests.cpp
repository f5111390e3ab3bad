// The real game binary (headless, fixed step) started against the hostile backend of
// tests/reliability/hostile_backend: with every answer it reaches a playable first level, keeps
// its peak memory under 100 MB, and plays it with the built-in configuration.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "support/Files.h"
#include "support/GameRun.h"
#include "support/HostileAnswers.h"
#include "support/RawLoopbackServer.h"
#include "support/TempFolder.h"

namespace quendle::reliability {
namespace {

// The game under test is built with this test's flags. A sanitizer's runtime adds its shadow
// memory and quarantine to the process's resident memory, so the memory bound is checked in
// the plain builds only.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define QUENDLE_HOSTILE_SANITIZER_BUILD 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QUENDLE_HOSTILE_SANITIZER_BUILD 1
#endif
#ifdef QUENDLE_HOSTILE_SANITIZER_BUILD
constexpr bool SanitizerBuild = true;
#else
constexpr bool SanitizerBuild = false;
#endif

namespace fs = std::filesystem;
using tests::TempFolder;

struct GameOutcome {
    int exitCode = -1;
    long peakKb = 0;
    double seconds = 0;
    std::string output;
    std::string log;
};

/// The game over a fresh data folder with the backend's secret and port set, the first level
/// played; its peak resident memory from wait4.
GameOutcome PlayFirstLevel(int port, const std::string& prelude = "") {
    TempFolder folder;
    const fs::path data = folder.Path() / "data";
    const fs::path scriptFile = folder.Path() / "run.script";
    const fs::path outputFile = folder.Path() / "run.out";
    const auto levels = main::testing::ShippedLevels();
    // The script's waits are game time, which holds still while an exchange is in flight: a
    // backend however slow takes none of the default 10 s.
    tests::WriteFile(scriptFile, prelude + main::testing::AnswerConsent() +
                                     main::testing::PlayLevel(levels[0], 0, 1, true) + "quit\n");
    const std::string game = std::string(QUENDLE_BINARY_DIR) + "/apps/magic_squares/magic-squares";
    const std::string portText = std::to_string(port);
    const auto started = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int out = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(out, STDERR_FILENO);
        ::setenv("QUENDLE_BACKEND_SECRET", "hostile-game-secret", 1);
        ::setenv("QUENDLE_BACKEND_PORT", portText.c_str(), 1);
        ::execl(game.c_str(), game.c_str(), "--headless", "--window", "216x384", "--data-dir",
                data.c_str(), "--script", scriptFile.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    GameOutcome outcome;
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    outcome.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.peakKb = usage.ru_maxrss;
    outcome.output = tests::ReadFile(outputFile);
    outcome.log = tests::ReadFile(data / "Current.log");
    return outcome;
}

void ExpectPlayedOfflineWithTheBuiltInConfiguration(const GameOutcome& game, int connections) {
    EXPECT_EQ(game.exitCode, 0) << game.output;
    EXPECT_NE(game.output.find("script passed"), std::string::npos) << game.output;
    if (!SanitizerBuild) {
        EXPECT_LT(game.peakKb, 100 * 1024) << "peak RSS";
    }
    EXPECT_GE(connections, 2) << "the login and the configuration fetch reach the backend";
    EXPECT_NE(game.log.find("The backend login did not succeed"), std::string::npos) << game.log;
    EXPECT_NE(game.log.find("The remote configuration could not be fetched"), std::string::npos)
        << game.log;
}

TEST(HostileGame, WithEveryHostileAnswerTheGameStartsAndPlaysItsFirstLevel) {
    std::ostringstream table;
    for (const testing::HostileAnswer& answer : testing::QuickHostileAnswers()) {
        if (answer.fetchSucceeds) {
            continue;  // an empty 200 is an answer the game accepts; not hostile to a start
        }
        SCOPED_TRACE(answer.name);
        tests::RawLoopbackServer server(answer.behaviour);
        const GameOutcome game = PlayFirstLevel(server.Port());
        ExpectPlayedOfflineWithTheBuiltInConfiguration(game, server.Connections());
        table << "  " << answer.name << ": " << game.seconds << " s, peak RSS "
              << game.peakKb / 1024 << " MiB, exit " << game.exitCode << "\n";
    }
    std::cout << "the game against hostile answers:\n" << table.str();
}

// A slow backend holds the start-up for the requests' own timeouts on the wall clock, and no
// game time meanwhile: the script's 10 s waits still pass.
TEST(HostileGame, ATricklingBackendHoldsTheStartOnlyForTheRequestTimeouts) {
    tests::RawLoopbackServer server(testing::Trickle().behaviour);
    const GameOutcome game = PlayFirstLevel(server.Port());
    ExpectPlayedOfflineWithTheBuiltInConfiguration(game, server.Connections());
    std::cout << "trickle: " << game.seconds << " s, peak RSS " << game.peakKb / 1024 << " MiB\n";
}

TEST(HostileGame, ABackendThatNeverAnswersHoldsGameTimeUntilTheRequestTimeoutsThenPlaysOffline) {
    tests::RawLoopbackServer server(testing::Silent().behaviour);
    const GameOutcome game = PlayFirstLevel(server.Port());
    ExpectPlayedOfflineWithTheBuiltInConfiguration(game, server.Connections());
    std::cout << "silent: " << game.seconds << " s, peak RSS " << game.peakKb / 1024 << " MiB\n";
}

TEST(HostileGame, AnExchangeThatOutlastsTheScriptsBusyLimitFailsTheRunNamingIt) {
    tests::RawLoopbackServer server(testing::Silent().behaviour);
    const GameOutcome game = PlayFirstLevel(server.Port(), "busy-limit 1\n");
    EXPECT_EQ(game.exitCode, 1) << game.output;
    EXPECT_NE(
        game.output.find("game time has been held for 1 s on the wall clock by work "
                         "outside the game loop: HTTP POST http://127.0.0.1:" +
                         std::to_string(server.Port()) + "/magic-squares/api/secure/login/device"),
        std::string::npos)
        << game.output;
}

}  // namespace
}  // namespace quendle::reliability

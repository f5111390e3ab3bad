// The real game, killed with SIGKILL at random moments while a script wins level after level
// (each win saves the progress), restarted over the same data folder after every kill. After each
// kill the preference store must open undamaged and hold the progress from just before the last
// win or just after it, never anything else.
//
// QUENDLE_GAME_KILLS sets the number of kills (default 12; the long run uses 200) and
// QUENDLE_GAME_KILL_SEED the seed of the moments (default: from the clock, printed).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/diagnostics/WarningSink.h"
#include "engine/prefs/PreferenceStore.h"
#include "support/Files.h"
#include "support/GameRun.h"
#include "support/TempFolder.h"

namespace quendle::main::testing {
namespace {

namespace fs = std::filesystem;
using tests::ReadFile;
using tests::TempFolder;
using tests::WriteFile;

constexpr int CatalogueSize = 8;  // the shipped catalogue's first eight levels, all 3 x 3
constexpr int LevelsPerRun = 6;

int EnvInt(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::atoi(value) : fallback;
}

/// What the store holds of the player's progress, read as the next start of the game would.
struct Progress {
    int next = 0;  // the level the game plays next (0-based; the catalogue starts over after 8)
    bool showedTutorial = false;
    std::vector<std::string> warnings;
    std::string text;
    bool readable = true;
};

Progress ReadProgress(const fs::path& data) {
    Progress progress;
    engine::prefs::PreferenceStore store(
        data / "preferences.dat", engine::diagnostics::WarningSink([&](std::string_view line) {
            progress.warnings.emplace_back(line);
        }));
    progress.text = store.GetString("UserData", "");
    if (progress.text.empty()) {
        return progress;
    }
    const auto json = nlohmann::json::parse(progress.text, nullptr, false);
    if (!json.is_object()) {
        progress.readable = false;
        return progress;
    }
    const int stored = json.value("NumberOfNextLevel", 0);
    // A stored level past the catalogue plays the first level.
    progress.next = stored >= 0 && stored < CatalogueSize ? stored : 0;
    progress.showedTutorial = json.value("ShowedTutorial3x3", false);
    return progress;
}

/// A run from `from`: LevelsPerRun levels, a "won" mark on stdout after each win screen.
std::string Script(const std::vector<std::string>& levels, const Progress& from) {
    std::string script =
        "wait-until-text " + Screen + "/Title \"LEVEL " + std::to_string(from.next + 1) + "\"\n";
    for (int i = 0; i < LevelsPerRun; ++i) {
        const int level = (from.next + i) % CatalogueSize;
        const int next = (level + 1) % CatalogueSize;
        script += PlayLevel(levels[level], level, next, i == 0 && !from.showedTutorial);
        script += "log won\n" + NextLevel(next);
    }
    return script + "quit\n";
}

struct GameRunOutcome {
    bool killed = false;
    int exitCode = -1;
    int wins = 0;
    double seconds = 0;
    std::string output;
};

/// Starts the game on `script` (under `tracer`, a command line the game's is appended to, when
/// given) and kills it after `killAfter` (never when it is zero).
GameRunOutcome RunUntilKilled(const fs::path& folder, const std::string& script,
                              std::chrono::milliseconds killAfter,
                              std::vector<std::string> tracer = {}) {
    const fs::path scriptFile = folder / "run.script";
    const fs::path outputFile = folder / "run.out";
    WriteFile(scriptFile, script);
    const std::string game = std::string(QUENDLE_BINARY_DIR) + "/apps/magic_squares/magic-squares";
    std::vector<std::string> args = std::move(tracer);
    const std::vector<std::string> gameArgs = {game,           "--headless",
                                               "--window",     "216x384",
                                               "--fixed-step", "0.05",
                                               "--data-dir",   (folder / "data").string(),
                                               "--assets-dir", (folder / "assets").string(),
                                               "--script",     scriptFile.string()};
    args.insert(args.end(), gameArgs.begin(), gameArgs.end());
    const auto started = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int out = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(out, STDERR_FILENO);
        if (args[0] != game) {
            // LeakSanitizer cannot run under ptrace; a sanitizer build's game goes without it.
            const char* asan = std::getenv("ASAN_OPTIONS");
            const std::string options = std::string(asan ? asan : "") + ":detect_leaks=0";
            ::setenv("ASAN_OPTIONS", options.c_str(), 1);
        }
        std::vector<char*> argv;
        for (const auto& arg : args) {
            argv.push_back(const_cast<char*>(arg.c_str()));
        }
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    GameRunOutcome run;
    int status = 0;
    const auto deadline = started + (killAfter.count() > 0 ? killAfter : std::chrono::minutes(2));
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.output = ReadFile(outputFile);
    run.wins = Count(run.output, "[script] won");
    return run;
}

TEST(GameKill, AKillAtAnyMomentLeavesTheProgressOfJustBeforeOrJustAfterTheLastWin) {
    TempFolder folder;
    const auto shipped = ShippedLevels();
    const std::vector<std::string> levels(shipped.begin(), shipped.begin() + CatalogueSize);
    MakeAssetsWithLevels(folder.Path() / "assets", levels);
    const fs::path data = folder.Path() / "data";

    // An undisturbed run first (it answers the first start's consent form, which is not shown
    // again): it must pass, and its length bounds the kill moments.
    Progress progress = ReadProgress(data);
    const GameRunOutcome whole =
        RunUntilKilled(folder.Path(), AnswerConsent() + Script(levels, progress), {});
    ASSERT_EQ(whole.exitCode, 0) << whole.output;
    ASSERT_EQ(whole.wins, LevelsPerRun);
    progress = ReadProgress(data);
    ASSERT_EQ(progress.next, LevelsPerRun % CatalogueSize);
    // The runs to kill show no consent form, so a run like them, undisturbed, bounds the kill
    // moments; a run that still ends before its moment (the machine got faster) narrows them.
    const GameRunOutcome plain = RunUntilKilled(folder.Path(), Script(levels, progress), {});
    ASSERT_EQ(plain.exitCode, 0) << plain.output;
    ASSERT_EQ(plain.wins, LevelsPerRun);
    progress = ReadProgress(data);
    int longest = std::max(1, static_cast<int>(plain.seconds * 1000));

    const int kills = EnvInt("QUENDLE_GAME_KILLS", 12);
    const auto seed = static_cast<unsigned>(
        EnvInt("QUENDLE_GAME_KILL_SEED",
               static_cast<int>(std::chrono::system_clock::now().time_since_epoch().count())));
    std::mt19937 random(seed);
    int killedMidSave = 0;
    int killedAfterWins = 0;
    int runs = 0;
    for (int kill = 0; kill < kills; ++runs) {
        const int after = std::uniform_int_distribution<int>(1, longest)(random);
        SCOPED_TRACE("seed " + std::to_string(seed) + ", kill " + std::to_string(kill) + " at " +
                     std::to_string(after) + " ms");
        const GameRunOutcome run = RunUntilKilled(folder.Path(), Script(levels, progress),
                                                  std::chrono::milliseconds(after));
        if (!run.killed) {
            // It ended before the moment came: it must have passed.
            ASSERT_EQ(run.exitCode, 0) << run.output;
            longest = std::max(1, std::min(longest, static_cast<int>(run.seconds * 1000)));
        } else {
            ++kill;
        }
        const Progress now = ReadProgress(data);
        // A temporary left by a killed save is removed with a warning; damage is moved aside.
        for (const auto& warning : now.warnings) {
            EXPECT_EQ(warning.find("moved it to"), std::string::npos)
                << "the store was found damaged: " << warning;
        }
        ASSERT_TRUE(now.readable) << "the store holds: " << now.text;
        // The wins the script saw, and possibly one more whose save was under way.
        const int before = (progress.next + run.wins) % CatalogueSize;
        const int justAfter = (before + 1) % CatalogueSize;
        ASSERT_TRUE(now.next == before || now.next == justAfter)
            << "the store says next level " << now.next << " after " << run.wins
            << " wins from level " << progress.next << ": " << now.text;
        killedMidSave += run.killed && now.next == justAfter;
        killedAfterWins += run.killed && run.wins > 0;
        // A shown tutorial stays shown.
        ASSERT_TRUE(now.showedTutorial || !progress.showedTutorial);
        progress = now;
        ASSERT_LT(runs, kills * 3) << "the runs keep ending before the kill";
    }
    std::cout << "killed the game " << kills << " times in " << runs << " runs (seed " << seed
              << "); " << killedAfterWins << " after at least one win, " << killedMidSave
              << " between a win's save and its win screen; an undisturbed run of " << LevelsPerRun
              << " levels took " << longest << " ms\n";
    EXPECT_GT(killedAfterWins, 0);
}

bool StraceCanInject() {
    return std::system(
               "strace -qq -o /dev/null -e inject=write:error=ENOSPC true "
               ">/dev/null 2>&1") == 0;
}

// The disk fills up or the device fails while the game plays: every save of the store fails.
// The game goes on playing, says why on its error output, and the store keeps the progress of
// the last save that worked.
TEST(GameDiskFailure, SavesThatFailLeaveTheLastGoodProgressAndTheGamePlaysOn) {
    if (!StraceCanInject()) {
        GTEST_SKIP() << "strace is missing or cannot trace here";
    }
    struct Case {
        const char* name;
        std::vector<std::string> inject;  // strace arguments
        const char* reason;
    };
    TempFolder folder;
    const fs::path data = folder.Path() / "data";
    // Every rename or every fsync of the process fails (the store, the configuration cache and
    // the SDK stand-ins' files alike).
    const std::vector<Case> cases = {
        {"no space for any rename",
         {"-e", "inject=rename,renameat,renameat2:error=ENOSPC"},
         "No space left on device"},
        {"I/O error at every rename",
         {"-e", "inject=rename,renameat,renameat2:error=EIO"},
         "Input/output error"},
        {"every fsync fails", {"-e", "inject=fsync,fdatasync:error=EIO"}, "Input/output error"},
    };
    const auto shipped = ShippedLevels();
    const std::vector<std::string> levels(shipped.begin(), shipped.begin() + CatalogueSize);
    MakeAssetsWithLevels(folder.Path() / "assets", levels);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(data);
        // The last good save: two levels won.
        std::string script = AnswerConsent() + PlayLevel(levels[0], 0, 1, true) + NextLevel(1) +
                             PlayLevel(levels[1], 1, 2, false) + NextLevel(2) + "quit\n";
        const GameRunOutcome good = RunUntilKilled(folder.Path(), script, {});
        ASSERT_EQ(good.exitCode, 0) << good.output;
        ASSERT_EQ(ReadProgress(data).next, 2);

        // Two more wins while nothing can be saved.
        script = "wait-until-text " + Screen + "/Title \"LEVEL 3\" 600\n" +
                 PlayLevel(levels[2], 2, 3, false) + NextLevel(3) +
                 PlayLevel(levels[3], 3, 4, false) + NextLevel(4) + "quit\n";
        std::vector<std::string> tracer = {"strace", "-f", "-qq", "-o", "/dev/null"};
        tracer.insert(tracer.end(), c.inject.begin(), c.inject.end());
        const GameRunOutcome starved = RunUntilKilled(folder.Path(), script, {}, tracer);
        EXPECT_EQ(starved.exitCode, 0) << "the game did not play on:\n" << starved.output;
        EXPECT_NE(starved.output.find("script passed"), std::string::npos) << starved.output;
        EXPECT_NE(starved.output.find("preference store:"), std::string::npos) << starved.output;
        EXPECT_NE(starved.output.find(c.reason), std::string::npos) << starved.output;

        const Progress after = ReadProgress(data);
        EXPECT_TRUE(after.warnings.empty()) << after.warnings.front();  // nothing left behind
        EXPECT_EQ(after.next, 2) << after.text;
        // Failed saves clean up after themselves: no temporary is left beside the store.
        for (const auto& entry : fs::directory_iterator(data)) {
            EXPECT_EQ(entry.path().filename().string().find("preferences.dat.tmp"),
                      std::string::npos)
                << entry.path();
        }
    }
}

}  // namespace
}  // namespace quendle::main::testing

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "engine/diagnostics/WarningSink.h"
#include "engine/prefs/PreferenceStore.h"
#include "support/Files.h"
#include "support/TempFolder.h"

// Each case runs the saver (saver/Saver.cpp) under strace with one fault injected, then opens the
// store the saver was writing and checks what it holds.

namespace quendle::engine::prefs {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using tests::ReadFile;

constexpr const char* Before = R"({"NumberOfNextLevel":4,"ShowedTutorial3x3":true})";
// Long enough that the body is written with more than one page.
const std::string After =
    std::string(R"({"NumberOfNextLevel":5,"ShowedTutorial3x3":true})") + std::string(20000, ' ');

struct Outcome {
    int status = 0;  // waitpid's status
    std::string out;
    std::string err;

    bool Killed() const { return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }
    int ExitCode() const { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }
};

// Runs `args` (args[0] is looked up in PATH) with stdout and stderr captured in `folder`.
Outcome RunProgram(const std::vector<std::string>& args, const fs::path& folder) {
    const fs::path out = folder / "stdout.txt";
    const fs::path err = folder / "stderr.txt";
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(outFd, STDOUT_FILENO);
        ::dup2(errFd, STDERR_FILENO);
        // LeakSanitizer cannot run under ptrace; the sanitizer build's saver goes without it.
        const char* asan = std::getenv("ASAN_OPTIONS");
        const std::string options = std::string(asan ? asan : "") + ":detect_leaks=0";
        ::setenv("ASAN_OPTIONS", options.c_str(), 1);
        std::vector<char*> argv;
        for (const auto& arg : args) {
            argv.push_back(const_cast<char*>(arg.c_str()));
        }
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    Outcome outcome;
    ::waitpid(pid, &outcome.status, 0);
    outcome.out = ReadFile(out);
    outcome.err = ReadFile(err);
    fs::remove(out);
    fs::remove(err);
    return outcome;
}

class SaveCrashSafetyTest : public ::testing::Test {
protected:
    void SetUp() override {
        const Outcome probe = RunProgram(
            {"strace", "-qq", "-o", "/dev/null", "-e", "inject=write:error=ENOSPC", "true"}, _root);
        if (probe.ExitCode() == 127) {
            GTEST_SKIP() << "strace is not installed; the crash-safety tests need it";
        }
        if (probe.ExitCode() != 0) {
            GTEST_SKIP() << "strace cannot trace here (ptrace not permitted?): " << probe.err;
        }
    }
    // A data folder whose store holds `Before`.
    void ResetStore() {
        fs::remove_all(_data);
        fs::create_directory(_data);
        PreferenceStore store(_file, Quiet());
        ASSERT_TRUE(store.SetString("UserData", Before));
    }

    // The saver writing `After`, under strace with `inject` (an -e inject=... qualifier).
    Outcome Save(const std::string& inject) {
        return RunProgram({"strace", "-f", "-qq", "-o", "/dev/null", "-e", "inject=" + inject,
                           QUENDLE_SAVER_PATH, _file.string(), After},
                          _root);
    }

    // The ordinal (1-based, among all `call`s of an undisturbed save) of the first `call` on the
    // store's files (its temporary, the store file or its folder); 0 if there is none.
    int FirstStoreCall(const std::string& call) {
        const fs::path log = _root / "trace.txt";
        const Outcome outcome =
            RunProgram({"strace", "-f", "-qq", "-y", "-o", log.string(), "-e", "trace=" + call,
                        QUENDLE_SAVER_PATH, _file.string(), After},
                       _root);
        EXPECT_EQ(outcome.ExitCode(), 0) << outcome.err;
        std::ifstream in(log);
        int ordinal = 0;
        for (std::string line; std::getline(in, line);) {
            if (line.find(call + "(") == std::string::npos) {
                continue;
            }
            ++ordinal;
            if (line.find(_data.string()) != std::string::npos) {
                return ordinal;
            }
        }
        return 0;
    }

    // Opens the store as the next start of the game would; damage warnings are collected.
    std::string StoredValue(std::vector<std::string>& warnings) const {
        PreferenceStore store(_file, diagnostics::WarningSink([&](std::string_view line) {
                                  warnings.emplace_back(line);
                              }));
        return store.GetString("UserData", "<absent>");
    }

    std::vector<std::string> DataFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(_data)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    static diagnostics::WarningSink Quiet() {
        return diagnostics::WarningSink([](std::string_view) {});
    }

    tests::TempFolder _temp;
    const fs::path _root = _temp.Path();
    const fs::path _data = _root / "data";
    const fs::path _file = _data / "preferences.dat";
};

// Kills the saver at the K-th call of each file-system call of its run, for every K up to the
// first K the run no longer reaches. After every kill the store must hold the value from before
// the save or the one after it, whole, and must not have been found damaged.
TEST_F(SaveCrashSafetyTest, AKillAtAnyFileSystemCallLeavesTheOldOrTheNewValue) {
    const std::vector<std::string> calls = {"openat", "write",    "fsync",    "fdatasync",
                                            "rename", "renameat", "renameat2"};
    int kills = 0;
    int killsAfterTheRename = 0;
    std::string summary;
    for (const std::string& call : calls) {
        int k = 1;
        for (;; ++k) {
            SCOPED_TRACE(call + " call " + std::to_string(k));
            ResetStore();
            const Outcome outcome = Save(call + ":signal=KILL:when=" + std::to_string(k));
            if (!outcome.Killed()) {
                // The run makes fewer than k such calls: it saved undisturbed.
                ASSERT_EQ(outcome.ExitCode(), 0) << outcome.out << outcome.err;
                std::vector<std::string> warnings;
                EXPECT_EQ(StoredValue(warnings), After);
                break;
            }
            ++kills;
            std::vector<std::string> warnings;
            const std::string value = StoredValue(warnings);
            EXPECT_TRUE(value == Before || value == After)
                << "store holds: " << value.substr(0, 80);
            killsAfterTheRename += value == After;
            for (const auto& warning : warnings) {
                EXPECT_THAT(warning, ::testing::Not(HasSubstr("moved it to"))) << warning;
            }
            // Reopening removed the killed save's temporary file: only the store is left.
            EXPECT_THAT(DataFiles(), ::testing::ElementsAre("preferences.dat"));
            ASSERT_LT(k, 500) << "the saver never stops making " << call << " calls";
        }
        summary += " " + call + ":" + std::to_string(k - 1);
    }
    std::cout << "killed the saver " << kills << " times (" << killsAfterTheRename
              << " after the rename); calls per run:" << summary << "\n";
    // The sweep did stop the save in the middle, on both sides of the rename.
    EXPECT_GT(kills, 0);
    EXPECT_GT(killsAfterTheRename, 0);
    EXPECT_LT(killsAfterTheRename, kills);
}

// A full disk or a failing device: the saver is told, logs it, keeps running with the value in
// memory, and the store on disk keeps the last good value (or, when the trouble has passed, the
// save retried later succeeds).
TEST_F(SaveCrashSafetyTest, AFailedSaveIsReportedAndKeepsTheLastGoodValue) {
    struct Case {
        const char* name;
        const char* call;
        const char* error;
        bool onlyOnce;  // the first of the store's calls fails, or it and every later call
        int exitCode;   // see saver/Saver.cpp
        bool savedLater;
        const char* reason;
    };
    const std::vector<Case> cases = {
        // Every later write fails, the saver's report on stdout too.
        {"disk full", "write", "ENOSPC", false, 3, false, "No space left on device"},
        {"disk full, then space again", "write", "ENOSPC", true, 4, true,
         "No space left on device"},
        {"write I/O error", "write", "EIO", true, 4, true, "Input/output error"},
        {"fsync I/O error", "fsync", "EIO", false, 3, false, "Input/output error"},
        {"one fsync I/O error", "fsync", "EIO", true, 4, true, "Input/output error"},
        {"rename refused", "rename", "EACCES", false, 3, false, "Permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetStore();
        // Sanitizer runtimes make calls of their own before main; the fault is aimed at the
        // first call the store makes on its files.
        const int first = FirstStoreCall(c.call);
        ASSERT_GT(first, 0) << "the save makes no " << c.call << " call on the store's files";
        ResetStore();
        const Outcome outcome = Save(std::string(c.call) + ":error=" + c.error +
                                     ":when=" + std::to_string(first) + (c.onlyOnce ? "" : "+"));
        ASSERT_EQ(outcome.ExitCode(), c.exitCode) << outcome.out << outcome.err;
        if (c.onlyOnce || std::string_view(c.call) != "write") {
            EXPECT_THAT(outcome.out, HasSubstr(c.reason));
            EXPECT_THAT(outcome.err, HasSubstr("preference store:"));
            EXPECT_THAT(outcome.err, HasSubstr(c.reason));
        }
        std::vector<std::string> warnings;
        EXPECT_EQ(StoredValue(warnings), c.savedLater ? After : std::string(Before));
        EXPECT_TRUE(warnings.empty()) << warnings.front();
        // A failed write cleans up after itself.
        EXPECT_THAT(DataFiles(), ::testing::ElementsAre("preferences.dat"));
    }
}

// The deletion of the player's data (the deleter, saver/Deleter.cpp), killed at the K-th call of
// each file-system call for every K the run reaches. After every kill the store opens undamaged
// and holds either the whole progress (the deletion had not got to it) or nothing; once the
// progress is gone, no file left in the folder holds it (no temporary of the store is taken back
// in); nothing the deletion did not find is there; and running the deletion again completes it.
TEST_F(SaveCrashSafetyTest, AKillAnywhereInTheDeletionNeverBringsDeletedDataBack) {
    const std::vector<std::string> calls = {"openat",    "write",  "fsync",
                                            "fdatasync", "rename", "renameat",
                                            "renameat2", "unlink", "unlinkat"};
    const auto deleter = [&](const std::string& inject) {
        std::vector<std::string> args = {"strace", "-f", "-qq", "-o", "/dev/null"};
        if (!inject.empty()) {
            args.insert(args.end(), {"-e", "inject=" + inject});
        }
        args.insert(args.end(), {QUENDLE_DELETER_PATH, _data.string()});
        return RunProgram(args, _root);
    };
    const auto listing = [&] {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(_data)) {
            names.push_back(fs::relative(entry.path(), _data).string());
        }
        std::sort(names.begin(), names.end());
        return names;
    };
    // A data folder as the game leaves it: the store with the progress, the log, the cached
    // configuration, the installation's identity.
    const auto populate = [&] {
        fs::remove_all(_data);
        const Outcome created = deleter("");  // makes the folder the game's own, empty
        ASSERT_EQ(created.ExitCode(), 0) << created.err;
        PreferenceStore store(_file, Quiet());
        ASSERT_TRUE(store.SetString("UserData", Before));
        ASSERT_TRUE(store.SetInt("SessionCountKey", 9));
        std::ofstream(_data / "Current.log") << "[Info] started\n";
        std::ofstream(_data / "remote_config_data.config") << "cached configuration";
    };
    populate();
    const std::vector<std::string> original = listing();
    ASSERT_THAT(original, ::testing::Contains("preferences.dat"));

    int kills = 0;
    int killsWithTheProgressGone = 0;
    std::string summary;
    for (const std::string& call : calls) {
        int k = 1;
        for (;; ++k) {
            SCOPED_TRACE(call + " call " + std::to_string(k));
            populate();
            const Outcome outcome = deleter(call + ":signal=KILL:when=" + std::to_string(k));
            if (!outcome.Killed()) {
                ASSERT_EQ(outcome.ExitCode(), 0) << outcome.err;
                break;
            }
            ++kills;
            std::vector<std::string> warnings;
            const std::string value = StoredValue(warnings);
            for (const auto& warning : warnings) {
                EXPECT_THAT(warning, ::testing::Not(HasSubstr("moved it to"))) << warning;
            }
            EXPECT_TRUE(value == Before || value == "<absent>") << "store holds: " << value;
            const std::vector<std::string> now = listing();
            for (const auto& name : now) {
                EXPECT_THAT(original, ::testing::Contains(name)) << name << " appeared";
            }
            if (value == "<absent>") {
                ++killsWithTheProgressGone;
                for (const auto& name : now) {
                    if (fs::is_regular_file(_data / name)) {
                        EXPECT_THAT(ReadFile(_data / name),
                                    ::testing::Not(HasSubstr("NumberOfNextLevel")))
                            << name << " still holds the deleted progress";
                    }
                }
            }
            // The player deletes again: it completes, and the progress stays gone.
            const Outcome again = deleter("");
            ASSERT_EQ(again.ExitCode(), 0) << again.err;
            std::vector<std::string> after;
            EXPECT_EQ(StoredValue(after), "<absent>");
            EXPECT_FALSE(fs::exists(_data / "Current.log"));
            EXPECT_FALSE(fs::exists(_data / "remote_config_data.config"));
            ASSERT_LT(k, 500) << "the deleter never stops making " << call << " calls";
        }
        summary += " " + call + ":" + std::to_string(k - 1);
    }
    std::cout << "killed the deletion " << kills << " times (" << killsWithTheProgressGone
              << " with the progress already gone); calls per run:" << summary << "\n";
    EXPECT_GT(killsWithTheProgressGone, 0);
    EXPECT_LT(killsWithTheProgressGone, kills);
}

}  // namespace
}  // namespace quendle::engine::prefs

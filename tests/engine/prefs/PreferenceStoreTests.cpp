/*
 * Checks that preferences survive restarts, crashes, damaged files and failing system calls. Most
 * tests follow one pattern: write a store, disturb the file or the calls beneath it, then open a
 * new store on the same path and compare values, warnings and the names left in the folder. A
 * change is written to a temporary file, which is synced and renamed over the store, after which
 * the folder is synced too. FaultyFileOps breaks into that sequence at a chosen step. Warnings
 * from the stores opened through the fixture gather in one list, so tests that repeat a scenario
 * clear it between rounds.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/files/PosixFileOps.h"
#include "engine/prefs/PreferenceStore.h"
#include "support/Files.h"
#include "support/TempFolder.h"

namespace quendle::engine::prefs {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using tests::ReadFile;
using tests::WriteFile;
using Status = PreferenceWriteResult::Status;

// Sorted because a directory is listed in no particular order, and the tests compare the result
// with a fixed list.
std::vector<std::string> FileNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Real system calls, except that a chosen call can be made to fail or to end the process.
class FaultyFileOps : public files::PosixFileOps {
public:
    // An empty function lets the call through. One that is set is asked on each call, and true
    // makes that call fail without touching the file. Since it is asked every time, a function
    // that counts can pick out a single call.
    std::function<bool()> failWrite, failFsync, failRename;
    // The errno reported by whichever call fails; the disk full case replaces it with ENOSPC.
    int error = EIO;
    // Runs ahead of the rename and of failRename, at the moment when the temporary file is
    // complete and the old store still in place.
    std::function<void()> beforeRename;

    // Fails in the way the system call does, with -1 and errno set, so the store takes its
    // ordinary error path.
    ssize_t Write(int fd, const void* data, std::size_t size) override {
        if (failWrite && failWrite()) {
            errno = error;
            return -1;
        }
        return PosixFileOps::Write(fd, data, size);
    }
    int Fsync(int fd) override {
        if (failFsync && failFsync()) {
            errno = error;
            return -1;
        }
        return PosixFileOps::Fsync(fd);
    }
    int Rename(const char* from, const char* to) override {
        if (beforeRename) {
            beforeRename();
        }
        if (failRename && failRename()) {
            errno = error;
            return -1;
        }
        return PosixFileOps::Rename(from, to);
    }
};

class PreferenceStoreTest : public ::testing::Test {
protected:
    // The sink holds a pointer to the fixture, so a store must not outlive the test. The ops are
    // passed as a plain pointer and stay the caller's, which is why the tests declare them before
    // the store that uses them.
    std::unique_ptr<PreferenceStore> Open(files::IFileOps* ops = nullptr) {
        return std::make_unique<PreferenceStore>(
            _file, diagnostics::WarningSink([this](std::string_view line) {
                _warnings.emplace_back(line);
            }),
            ops);
    }

    // A store file holding UserData = "old" and SessionCountKey = 1.
    std::string WriteOldStore() {
        auto store = Open();
        EXPECT_TRUE(store->SetString("UserData", "old"));
        EXPECT_TRUE(store->SetInt("SessionCountKey", 1));
        // The file is read while the store is still open, so both values must have reached it by
        // the time the Set calls return.
        return ReadFile(_file);
    }

    // The order of these members matters: _folder and _file are initialised from _temp, and
    // members are initialised in the order they are declared.
    tests::TempFolder _temp;
    const fs::path _folder = _temp.Path();
    const fs::path _file = _folder / "preferences.dat";
    std::vector<std::string> _warnings;
};

// The inner block closes the first store, so everything checked after it comes from the file.
TEST_F(PreferenceStoreTest, ValuesSurviveReopeningAndReadBackByKind) {
    {
        auto store = Open();
        EXPECT_FALSE(store->HasKey("UserData"));
        EXPECT_EQ(store->GetString("UserData"), "");
        EXPECT_EQ(store->GetInt("ads_removed"), 0);

        EXPECT_TRUE(store->SetString("UserData", R"({"NumberOfNextLevel":4})"));
        EXPECT_TRUE(store->SetString("unicode", "Привет, 魔方 \"quoted\"\n"));
        EXPECT_TRUE(store->SetString("empty", ""));
        EXPECT_TRUE(store->SetInt("SessionCountKey", 3));
        // The lowest 64-bit value has no positive counterpart in the same type, so reading its
        // digits first and negating them afterwards would overflow.
        EXPECT_TRUE(store->SetInt("big", INT64_MIN));
        EXPECT_TRUE(store->SetInt("replaced", 7));
        // A key holds one value of one kind, so the text takes the place of the integer 7.
        EXPECT_TRUE(store->SetString("replaced", "now text"));
        EXPECT_TRUE(store->SetString("gone", "x"));
        EXPECT_TRUE(store->DeleteKey("gone"));
        // Deleting a key that isn't there counts as success.
        EXPECT_TRUE(store->DeleteKey("never-there"));
    }
    auto store = Open();
    EXPECT_EQ(store->GetString("UserData"), R"({"NumberOfNextLevel":4})");
    EXPECT_EQ(store->GetString("unicode"), "Привет, 魔方 \"quoted\"\n");
    EXPECT_TRUE(store->HasKey("empty"));
    // A stored empty string is a value: the given default must not replace it, as it would for a
    // missing key.
    EXPECT_EQ(store->GetString("empty", "default"), "");
    EXPECT_EQ(store->GetInt("SessionCountKey"), 3);
    EXPECT_EQ(store->GetInt("big"), INT64_MIN);
    EXPECT_EQ(store->GetString("replaced"), "now text");
    EXPECT_FALSE(store->HasKey("gone"));
    // The other kind reads as the default.
    EXPECT_EQ(store->GetInt("replaced", -1), -1);
    EXPECT_EQ(store->GetString("SessionCountKey", "none"), "none");
    EXPECT_TRUE(_warnings.empty());
    EXPECT_THAT(ReadFile(_file), ::testing::StartsWith("QUENDLE-PREFS 1 "));
}

TEST_F(PreferenceStoreTest, DeleteAllLeavesAnEmptyStoreOnDisk) {
    WriteOldStore();
    // The store made here is destroyed at the end of the statement, so the next one reads the
    // emptied file.
    EXPECT_TRUE(Open()->DeleteAll());
    auto store = Open();
    EXPECT_FALSE(store->HasKey("UserData"));
    EXPECT_FALSE(store->HasKey("SessionCountKey"));
    EXPECT_TRUE(_warnings.empty());
}

TEST_F(PreferenceStoreTest, TextThatIsNotUtf8IsRefusedAndChangesNothing) {
    WriteOldStore();
    auto store = Open();
    // The first byte announces a two-byte sequence, but the second is not a continuation byte.
    EXPECT_EQ(store->SetString("UserData", "\xC3\x28").status, Status::InvalidText);
    EXPECT_EQ(store->SetString("UserData", "\xED\xA0\x80").status,
              Status::InvalidText);  // surrogate
    // Keys are held to the same rule as values, and this byte occurs nowhere in UTF-8.
    EXPECT_EQ(store->SetInt("\xFF", 1).status, Status::InvalidText);
    EXPECT_EQ(store->GetString("UserData"), "old");
    EXPECT_EQ(Open()->GetString("UserData"), "old");
    // One warning for each of the three refused calls.
    EXPECT_EQ(_warnings.size(), 3u);
}

// The process dies after the new content is in a temporary file but before it replaces the
// store: the next start sees the previous store and cleans up the temporary.
TEST_F(PreferenceStoreTest, ACrashBeforeTheRenameLeavesThePreviousStore) {
    const std::string old = WriteOldStore();
    // Has ".tmp" in its name without being the store's own, so a clean-up that matched too widely
    // would delete it.
    WriteFile(_folder / "unrelated.tmp.keep", "not ours");

    // The crash needs a process of its own. The child works on the same folder, and the parent
    // then plays the next start.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        FaultyFileOps ops;
        // _exit runs no destructors, so the temporary file stays behind as after a real crash and
        // the child doesn't tear down its copy of the fixture. Status 0 says the rename was
        // reached; 1 says SetString returned without getting there.
        ops.beforeRename = [] { ::_exit(0); };
        PreferenceStore store(_file, diagnostics::WarningSink([](std::string_view) {}), &ops);
        (void)store.SetString("UserData", "new");
        ::_exit(1);  // not reached when the rename is the crash point
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the child did not reach the rename";
    // The store, the unrelated file and the temporary one.
    EXPECT_EQ(FileNames(_folder).size(), 3u) << "a temporary file was left by the crash";

    auto store = Open();
    EXPECT_EQ(store->GetString("UserData"), "old");
    EXPECT_EQ(store->GetInt("SessionCountKey"), 1);
    // Opening the store is what removed the temporary file; the unrelated one is untouched.
    EXPECT_EQ(FileNames(_folder),
              (std::vector<std::string>{"preferences.dat", "unrelated.tmp.keep"}));
    EXPECT_EQ(ReadFile(_file), old);
    ASSERT_EQ(_warnings.size(), 1u);
    EXPECT_THAT(_warnings[0], HasSubstr("removed 1 unfinished temporary"));
}

struct Damage {
    const char* name;
    // Takes the bytes of a good store file and returns the damaged ones. Cases with a file made by
    // hand ignore the argument.
    std::function<std::string(std::string)> apply;
};

// The header line holds a name, the format version, the length of the body in bytes and its
// checksum. The cases break these one at a time, then the body, and finally use a valid envelope
// round JSON that is no store.
TEST_F(PreferenceStoreTest, ADamagedStoreIsMovedAsideAndTheStoreStartsEmpty) {
    const std::vector<Damage> damages = {
        {"zero length", [](std::string) { return std::string(); }},
        {"truncated body", [](std::string s) { return s.substr(0, s.size() - 3); }},
        {"truncated header", [](std::string s) { return s.substr(0, 10); }},
        {"bit flipped in the body",
         [](std::string s) {
             // The length still matches the header after this, so the checksum is what has to
             // notice.
             s[s.size() - 5] ^= 0x01;
             return s;
         }},
        {"bit flipped in the checksum",
         [](std::string s) {
             // The byte before the first newline is the last digit of the checksum; the body
             // itself stays good.
             s[s.find('\n') - 1] ^= 0x01;
             return s;
         }},
        {"bytes appended", [](std::string s) { return s + "{}"; }},
        {"other file", [](std::string) { return std::string("hello, world\n"); }},
        {"future version", [](std::string s) { return s.replace(s.find(" 1 "), 3, " 2 "); }},
        {"length far too large",
         [](std::string) {
             // Twenty nines are more than an unsigned 64-bit number holds, so the length must be
             // refused and not wrap round to a small one.
             return std::string("QUENDLE-PREFS 1 99999999999999999999 00000000\n");
         }},
        // Well-formed envelopes whose JSON is not a store.
        {"array body", [](std::string) { return std::string("QUENDLE-PREFS 1 2 0d4cbb29\n[]"); }},
        {"boolean value",
         [](std::string) { return std::string("QUENDLE-PREFS 1 10 09c606a7\n{\"a\":true}"); }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        // Every case starts from an empty folder, as the check further down expects exactly one
        // file in it.
        fs::remove_all(_folder);
        fs::create_directory(_folder);
        _warnings.clear();
        const std::string good = WriteOldStore();
        const std::string bad = damage.apply(good);
        WriteFile(_file, bad);

        auto store = Open();
        EXPECT_FALSE(store->HasKey("UserData"));
        EXPECT_FALSE(store->HasKey("SessionCountKey"));
        ASSERT_EQ(_warnings.size(), 1u);
        EXPECT_THAT(_warnings[0], HasSubstr("moved it to"));

        // The damaged bytes are kept for inspection under a new name, the store file is gone.
        const auto names = FileNames(_folder);
        ASSERT_EQ(names.size(), 1u);
        EXPECT_THAT(names[0], ::testing::StartsWith("preferences.dat.corrupt-"));
        EXPECT_EQ(ReadFile(_folder / names[0]), bad);

        // And the store works again.
        EXPECT_TRUE(store->SetString("UserData", "fresh"));
        EXPECT_EQ(Open()->GetString("UserData"), "fresh");
    }
}

// The envelopes above are hand-made; check that their checksums are right, so those cases fail
// on the JSON and not on the checksum.
TEST_F(PreferenceStoreTest, HandMadeEnvelopesOfValidStoresLoad) {
    // The body {"a":1} is 7 bytes long, as the header says.
    WriteFile(_file, "QUENDLE-PREFS 1 7 561bacaf\n{\"a\":1}");
    auto store = Open();
    EXPECT_EQ(store->GetInt("a"), 1);
    EXPECT_TRUE(_warnings.empty());
}

// One way for a write to fail, armed on the ops after the store has been opened.
struct WriteFault {
    const char* name;
    std::function<void(FaultyFileOps&)> arm;
    // False where the failure comes after the rename, when the new content already stands under
    // the store's name.
    bool oldFileKept;
};

// Saving syncs twice, first the temporary file and then the folder. The counting functions rely on
// this order: n++ == 0 fails the first sync, n++ == 1 the second.
TEST_F(PreferenceStoreTest, AFailedWriteIsReportedAndTheChangeIsWrittenLater) {
    const std::vector<WriteFault> faults = {
        {"disk full",
         [](FaultyFileOps& ops) {
             ops.error = ENOSPC;
             ops.failWrite = [] { return true; };
         },
         true},
        {"fsync of the file fails",
         [](FaultyFileOps& ops) { ops.failFsync = [n = 0]() mutable { return n++ == 0; }; }, true},
        {"rename fails", [](FaultyFileOps& ops) { ops.failRename = [] { return true; }; }, true},
        // The new file is in place, but whether the rename is on disk is unknown.
        {"fsync of the folder fails",
         [](FaultyFileOps& ops) { ops.failFsync = [n = 0]() mutable { return n++ == 1; }; }, false},
    };
    for (const WriteFault& fault : faults) {
        SCOPED_TRACE(fault.name);
        fs::remove_all(_folder);
        fs::create_directory(_folder);
        _warnings.clear();
        const std::string old = WriteOldStore();

        FaultyFileOps ops;
        auto store = Open(&ops);
        // Armed only after opening, so that calls made while opening neither fail nor advance the
        // counters.
        fault.arm(ops);
        const PreferenceWriteResult result = store->SetString("UserData", "new");
        EXPECT_EQ(result.status, Status::WriteFailed);
        EXPECT_FALSE(result.message.empty());
        ASSERT_EQ(_warnings.size(), 1u);
        EXPECT_THAT(_warnings[0], HasSubstr(result.message));
        if (fault.oldFileKept) {
            EXPECT_EQ(ReadFile(_file), old);
        }
        // A failed write removes its own temporary file at once and doesn't leave it for the next
        // start.
        EXPECT_EQ(FileNames(_folder), std::vector<std::string>{"preferences.dat"});

        // The value holds for this run and goes to disk with the next write that succeeds.
        EXPECT_EQ(store->GetString("UserData"), "new");
        EXPECT_TRUE(store->HasUnsavedChanges());
        // Clears the fault in the same object the store already points to, so its next calls go
        // through.
        ops = FaultyFileOps();
        EXPECT_TRUE(store->Save());
        EXPECT_FALSE(store->HasUnsavedChanges());
        auto reopened = Open();
        EXPECT_EQ(reopened->GetString("UserData"), "new");
        // The key that wasn't changed must survive as well, since the whole file is replaced by a
        // write.
        EXPECT_EQ(reopened->GetInt("SessionCountKey"), 1);
    }
}

}  // namespace
}  // namespace quendle::engine::prefs

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/data_cleanup/CleanupHandler.h"
#include "common/data_cleanup/GeneralDataEntity.h"
#include "common/data_cleanup/LocalDataManger.h"
#include "engine/async/CompletionSource.h"
#include "engine/device/DesktopDeviceInfo.h"
#include "engine/prefs/PreferenceStore.h"
#include "support/AsyncTestFixture.h"
#include "support/Files.h"
#include "support/RecordingLogger.h"
#include "support/TempFolder.h"

namespace quendle::common::data_cleanup {
namespace {

namespace fs = std::filesystem;
using tests::RecordingLogger;
using tests::TempFolder;

// Points the device at a folder inside the test's temporary one, so a deletion stays within it.
engine::device::DesktopDeviceOptions OptionsFor(const fs::path& folder) {
    engine::device::DesktopDeviceOptions options;
    options.applicationName = "cleanup-test";
    options.dataFolder = folder;
    return options;
}

class LocalDataMangerTest : public ::testing::Test {
protected:
    TempFolder temp;
    RecordingLogger logger;
};

TEST_F(LocalDataMangerTest, DeletesTheStoreAndTopLevelFilesAndKeepsSubFoldersAndTheMarker) {
    const fs::path data = temp.Path() / "data";
    engine::device::DesktopDeviceInfo device(OptionsFor(data));
    ASSERT_TRUE(device.IsOwnedDataFolder());
    engine::prefs::PreferenceStore store(data / "prefs");
    ASSERT_TRUE(store.SetString("UserData", "{\"NumberOfNextLevel\":4}"));
    ASSERT_TRUE(store.SetInt("SessionCountKey", 3));
    tests::WriteFile(data / "Current.log", "data");
    tests::WriteFile(data / "remote_config_data.config", "data");
    fs::create_directories(data / "keep" / "deeper");
    tests::WriteFile(data / "keep" / "inside.txt", "data");
    tests::WriteFile(data / "keep" / "deeper" / "more.txt", "data");

    LocalDataManger::DeleteAll(store, device, logger);

    EXPECT_EQ(store.GetString("UserData"), "");
    EXPECT_FALSE(store.HasKey("SessionCountKey"));
    EXPECT_FALSE(fs::exists(data / "Current.log"));
    EXPECT_FALSE(fs::exists(data / "remote_config_data.config"));
    EXPECT_FALSE(fs::exists(data / "prefs"));
    EXPECT_TRUE(fs::exists(data / "keep" / "inside.txt"));
    EXPECT_TRUE(fs::exists(data / "keep" / "deeper" / "more.txt"));
    EXPECT_TRUE(fs::exists(data / "device")) << "the installation's identity is a sub-folder";
    EXPECT_TRUE(fs::exists(data / device.OwnershipMarkerFileName()));
    EXPECT_TRUE(device.IsOwnedDataFolder());
    EXPECT_TRUE(logger.TextsAt(logger::LogLevel::Error).empty());
}

TEST_F(LocalDataMangerTest, AFolderWithoutTheMarkerIsRefusedAndNothingIsDeleted) {
    // A folder of the user's: it already holds files, so the application never marks it.
    const fs::path users = temp.Path() / "Documents";
    fs::create_directories(users);
    tests::WriteFile(users / "thesis.txt", "data");
    engine::device::DesktopDeviceInfo device(OptionsFor(users));
    ASSERT_FALSE(device.IsOwnedDataFolder());
    engine::prefs::PreferenceStore store(users / "prefs");
    ASSERT_TRUE(store.SetString("UserData", "{}"));

    EXPECT_THROW(LocalDataManger::DeleteAll(store, device, logger), std::runtime_error);

    EXPECT_TRUE(fs::exists(users / "thesis.txt"));
    EXPECT_TRUE(fs::exists(users / "prefs"));
    EXPECT_EQ(store.GetString("UserData"), "{}") << "the store is not emptied either";
    EXPECT_FALSE(logger.TextsAt(logger::LogLevel::Error).empty());
}

TEST_F(LocalDataMangerTest, LinksAreRemovedAsLinksAndNeverFollowed) {
    const fs::path data = temp.Path() / "data";
    const fs::path outside = temp.Path() / "outside";
    fs::create_directories(outside);
    tests::WriteFile(outside / "precious.txt", "data");
    engine::device::DesktopDeviceInfo device(OptionsFor(data));
    engine::prefs::PreferenceStore store(data / "prefs");
    fs::create_symlink(outside / "precious.txt", data / "file-link");
    fs::create_directory_symlink(outside, data / "folder-link");
    fs::create_symlink(temp.Path() / "missing", data / "dangling-link");

    LocalDataManger::DeleteAll(store, device, logger);

    EXPECT_FALSE(fs::exists(fs::symlink_status(data / "file-link")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(data / "dangling-link")));
    EXPECT_TRUE(fs::is_symlink(data / "folder-link")) << "kept like a sub-folder";
    EXPECT_TRUE(fs::exists(outside / "precious.txt"));
}

TEST_F(LocalDataMangerTest, AGeneralDataCleanupEmptiesWhatIsWrittenAgainAfterTheFiles) {
    const fs::path data = temp.Path() / "data";
    auto device = std::make_shared<engine::device::DesktopDeviceInfo>(OptionsFor(data));
    auto store = std::make_shared<engine::prefs::PreferenceStore>(data / "prefs");
    ASSERT_TRUE(store->SetString("install_date", "2026-01-01"));
    auto sharedLogger = std::make_shared<RecordingLogger>();
    GeneralDataEntity entity(store, device, sharedLogger);

    entity.Cleanup();

    EXPECT_FALSE(store->HasKey("install_date"));
    // The store's second emptying writes its (empty) file again.
    engine::prefs::PreferenceStore reloaded(data / "prefs");
    // A second store on the same path reads what is on disk, so emptying only the first store's
    // memory would not pass.
    EXPECT_FALSE(reloaded.HasKey("install_date"));
}

class RecordingEntity final : public ICleanupEntity {
public:
    RecordingEntity(std::vector<std::string>& calls, std::string name, bool fail = false,
                    bool refuse = false)
        : _calls(&calls), _name(std::move(name)), _fail(fail), _refuse(refuse) {}
    void EnsureCanCleanup() override {
        if (_refuse) {
            throw std::runtime_error(_name + " refused");
        }
    }
    void Cleanup() override {
        _calls->push_back(_name);
        if (_fail) {
            throw std::runtime_error(_name + " failed");
        }
    }

private:
    std::vector<std::string>* _calls;
    std::string _name;
    bool _fail;
    bool _refuse;
};

class PendingPostCleanup final : public IPostCleanupEntity {
public:
    // Returns a task that stays open until the test sets the result on `done`, so the test decides
    // when each post step ends.
    engine::async::Task<void> Process() override {
        ++started;
        return done.GetTask();
    }
    int started = 0;
    engine::async::CompletionSource<> done;
};

class CleanupHandlerTest : public engine::async::testing::AsyncTest {};

TEST_F(CleanupHandlerTest, RunsParticipantsInOrderThenAwaitsEveryPostStepTogether) {
    std::vector<std::string> calls;
    auto first = std::make_shared<PendingPostCleanup>();
    auto second = std::make_shared<PendingPostCleanup>();
    CleanupHandler handler({std::make_shared<RecordingEntity>(calls, "progress"),
                            std::make_shared<RecordingEntity>(calls, "general")},
                           {first, second});

    // The participants have run and the post steps have started by the time this returns; no frame
    // is turned before the checks.
    auto cleanup = handler.Cleanup();

    EXPECT_EQ(calls, (std::vector<std::string>{"progress", "general"}));
    EXPECT_EQ(first->started, 1);
    EXPECT_EQ(second->started, 1) << "started together, not one after another";
    EXPECT_FALSE(cleanup.IsCompleted());
    first->done.TrySetResult();
    // One finished step is not enough. The task completes within the second TrySetResult call,
    // again without a frame.
    EXPECT_FALSE(cleanup.IsCompleted());
    second->done.TrySetResult();
    EXPECT_TRUE(cleanup.IsCompleted());
    EXPECT_FALSE(cleanup.IsFaulted());
}

TEST_F(CleanupHandlerTest, AFailingParticipantStopsTheCleanupAndFailsIt) {
    std::vector<std::string> calls;
    auto post = std::make_shared<PendingPostCleanup>();
    CleanupHandler handler({std::make_shared<RecordingEntity>(calls, "progress", true),
                            std::make_shared<RecordingEntity>(calls, "general")},
                           {post});

    auto cleanup = handler.Cleanup();

    // The participant's exception arrives in the returned task and is not thrown out of Cleanup
    // itself.
    ASSERT_TRUE(cleanup.IsFaulted());
    EXPECT_EQ(calls, std::vector<std::string>{"progress"});
    // Post steps start only after the participants have succeeded, so a failure keeps them from
    // running at all.
    EXPECT_EQ(post->started, 0);
}

TEST_F(CleanupHandlerTest, AParticipantThatRefusesStopsTheCleanupBeforeAnyoneCleans) {
    std::vector<std::string> calls;
    CleanupHandler handler({std::make_shared<RecordingEntity>(calls, "progress"),
                            std::make_shared<RecordingEntity>(calls, "general", false, true)},
                           {});

    auto cleanup = handler.Cleanup();

    ASSERT_TRUE(cleanup.IsFaulted());
    EXPECT_TRUE(calls.empty()) << "the progress, cleaned first, is not touched either";
}

TEST_F(CleanupHandlerTest, WithoutParticipantsItCompletesAtOnce) {
    CleanupHandler handler({}, {});
    auto cleanup = handler.Cleanup();
    EXPECT_TRUE(cleanup.IsCompleted());
}

}  // namespace
}  // namespace quendle::common::data_cleanup

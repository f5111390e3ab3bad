/*
 * Checks a store that keeps each named text as a gzip file in the device's data folder. The tests
 * use real files in a temporary folder, so they look at the disk as well as at what the service
 * returns. Saves are tasks that the fixture runs to their end, while a load is an ordinary call
 * that waits for the saves begun before it. A file that cannot be used is deleted on load and then
 * counts as missing.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "modules/remote_segmentation/LocalFileStorageService.h"
#include "support/FakeDevice.h"
#include "support/Files.h"
#include "support/RemoteSegmentationTestSupport.h"
#include "support/TempFolder.h"
#include "utils/gzip/Gzip.h"

namespace quendle::modules::remote_segmentation {
namespace {

using ::testing::HasSubstr;
using testing::ReadGzipFile;
using tests::ReadFile;
using tests::TempFolder;
using tests::WriteFile;
using utils::gzip::Gzip;

constexpr const char* Name = "remote_config_data";

class LocalFileStorageServiceTest : public testing::RemoteSegmentationTest {
protected:
    // Each call gives a separate service over the same folder, so what a second one loads must
    // have come from the disk.
    std::unique_ptr<LocalFileStorageService> MakeService() {
        return std::make_unique<LocalFileStorageService>(
            testing::MakeGateLogger(), std::make_shared<tests::FakeDevice>(folder.Path()));
    }

    // Must stay declared before storage: members are initialised in this order, and MakeService()
    // reads the folder's path.
    TempFolder folder;
    std::unique_ptr<LocalFileStorageService> storage = MakeService();
};

TEST_F(LocalFileStorageServiceTest, SavesTheGzipOfTheTextAsNameDotConfigAndLoadsItBack) {
    const std::string text = R"({"data":{"configs":{"application":{"livesPerLevel":5}}}})";
    EXPECT_EQ(storage->GetFileFullName(Name), folder.Path() / "remote_config_data.config");
    EXPECT_FALSE(storage->IsDataExist(Name));

    RunToEnd(storage->Save(Name, text));

    EXPECT_TRUE(storage->IsDataExist(Name));
    EXPECT_EQ(ReadGzipFile(folder.Path() / "remote_config_data.config"), text);
    // Preset so that a load that returns true without filling the text is noticed.
    std::string loaded = "stale";
    EXPECT_TRUE(storage->TryLoad(Name, loaded));
    EXPECT_EQ(loaded, text);
    // Another service over the same folder (the next start) reads the same.
    EXPECT_TRUE(MakeService()->TryLoad(Name, loaded));
    EXPECT_EQ(loaded, text);
}

TEST_F(LocalFileStorageServiceTest, AShorterSaveReplacesALongerFileWhole) {
    // Even compressed, this file is longer than the one for "{}", so bytes left over from it would
    // show after the second save.
    RunToEnd(storage->Save(Name, std::string(50'000, 'l')));
    RunToEnd(storage->Save(Name, "{}"));

    EXPECT_EQ(ReadGzipFile(storage->GetFileFullName(Name)), "{}");
}

TEST_F(LocalFileStorageServiceTest, SavesStartedTogetherAreWrittenInOrderAndSeenByTheNextLoad) {
    // The tasks are kept without being waited for, so that many saves of one name can be under way
    // together.
    std::vector<engine::async::Task<void>> saves;
    for (int i = 0; i < 20; ++i) {
        saves.push_back(storage->Save(Name, "save " + std::to_string(i)));
    }
    // Loading waits for the saves in flight.
    std::string loaded;
    ASSERT_TRUE(storage->TryLoad(Name, loaded));
    // The last save has i = 19; any other text would mean that the order was lost or that the load
    // did not wait.
    EXPECT_EQ(loaded, "save 19");
    for (auto& save : saves) {
        RunToEnd(save);
    }
}

TEST_F(LocalFileStorageServiceTest, AMissingFileIsNotLoadedAndDeletingItDoesNothing) {
    std::string loaded = "stale";
    EXPECT_FALSE(storage->TryLoad(Name, loaded));
    // A failed load empties the output, so a caller never goes on with its old text.
    EXPECT_EQ(loaded, "");

    storage->DeleteData(Name);
    EXPECT_FALSE(storage->IsDataExist(Name));

    RunToEnd(storage->Save(Name, "text"));
    storage->DeleteData(Name);
    EXPECT_FALSE(storage->IsDataExist(Name));
    EXPECT_FALSE(storage->TryLoad(Name, loaded));
}

TEST_F(LocalFileStorageServiceTest, AFileThatCannotBeReadIsDeletedAndReportedAsMissing) {
    const std::string valid = Gzip::Compress(R"({"data":{}})");
    std::string forgedBomb =
        Gzip::Compress(std::string(8 * LocalFileStorageService::MaxDataBytes, ' '));
    // The last four bytes of a gzip file give the unpacked size, lowest byte first, so this file
    // claims 2 bytes and unpacks to eight times the limit. The limit therefore has to hold for the
    // bytes really unpacked. The explicit length 4 is needed because the literal contains zero
    // bytes.
    forgedBomb.replace(forgedBomb.size() - 4, 4, std::string("\x02\x00\x00\x00", 4));
    const struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty file", ""},
        {"plain JSON, not gzip", R"({"data":{}})"},
        {"truncated gzip", valid.substr(0, valid.size() - 3)},
        {"gzip with a wrong checksum",
         [&] {
             std::string bad = valid;
             // A gzip file ends with a four-byte checksum and a four-byte size, so the sixth byte
             // from the end is part of the checksum. The packed data itself stays intact.
             bad[bad.size() - 6] ^= 0x20;
             return bad;
         }()},
        {"one byte over the limit",
         Gzip::Compress(std::string(LocalFileStorageService::MaxDataBytes + 1, 'a'))},
        {"gzip bomb",
         Gzip::Compress(std::string(16 * LocalFileStorageService::MaxDataBytes, '\0'))},
        {"gzip bomb claiming two bytes", forgedBomb},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = storage->GetFileFullName(Name);
        WriteFile(path, c.bytes);
        std::string loaded = "stale";

        EXPECT_FALSE(storage->TryLoad(Name, loaded));

        EXPECT_EQ(loaded, "");
        // The file has to go as well, or the next start would meet the same bad bytes.
        EXPECT_FALSE(std::filesystem::exists(path));
    }

    // Exactly at the limit is still read.
    RunToEnd(storage->Save(Name, std::string(LocalFileStorageService::MaxDataBytes, 'a')));
    std::string loaded;
    EXPECT_TRUE(storage->TryLoad(Name, loaded));
    EXPECT_EQ(loaded.size(), LocalFileStorageService::MaxDataBytes);
}

TEST_F(LocalFileStorageServiceTest, AFailedWriteFailsTheSaveNamingTheFile) {
    // The data folder has gone: the temporary file cannot even be created.
    auto elsewhere = std::make_unique<LocalFileStorageService>(
        testing::MakeGateLogger(), std::make_shared<tests::FakeDevice>(folder.Path() / "gone"));

    auto save = elsewhere->Save(Name, "new");
    RunUntilCompleted(save);

    // The failure travels in the task and is not thrown by Save(). Without this assertion a save
    // that succeeded would skip the catch block, and the test would pass unnoticed.
    ASSERT_TRUE(save.IsFaulted());
    try {
        save.GetResult();
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), HasSubstr("gone/remote_config_data.config"));
    }
}

TEST_F(LocalFileStorageServiceTest, LoadingRemovesTemporariesLeftByAnInterruptedSave) {
    // Has the form of the final file name with ".tmp." and a suffix added.
    const auto stray = folder.Path() / "remote_config_data.config.tmp.a1b2c3";
    WriteFile(stray, "half a write");
    std::string loaded;

    // The result is ignored: there is no real file to load, and the cleanup has to happen even so.
    storage->TryLoad(Name, loaded);

    EXPECT_FALSE(std::filesystem::exists(stray));
}

TEST_F(LocalFileStorageServiceTest, NamesThatAreNotPlainFileNamesAreRefused) {
    // These would name the folder itself, its parent, or a place outside or below it. The refusal
    // comes while the path is made, before any file is touched.
    for (const char* name : {"", ".", "..", "../outside", "a/b"}) {
        EXPECT_THROW(storage->GetFileFullName(name), std::invalid_argument) << name;
    }
}

}  // namespace
}  // namespace quendle::modules::remote_segmentation

/*
 * Checks a text storage laid over a preference file: what one storage writes must be readable
 * through another opened later on the same file. Every store the fixture opens points at one file
 * in the test's own temporary folder, so opening a second store stands for a restart.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "common/storage/PrefsStorage.h"
#include "engine/prefs/PreferenceStore.h"
#include "support/TempFolder.h"

namespace quendle::common::storage {
namespace {

namespace fs = std::filesystem;

class PrefsStorageTest : public ::testing::Test {
protected:
    std::shared_ptr<engine::prefs::PreferenceStore> OpenStore() {
        return std::make_shared<engine::prefs::PreferenceStore>(_folder / "preferences.dat");
    }

    tests::TempFolder _temp;
    // Initialised from _temp, so it must stay declared after it: members are built in declaration
    // order.
    const fs::path _folder = _temp.Path();
};

TEST_F(PrefsStorageTest, ReadsWhatWasWrittenAcrossRestartsAndEmptyForUnknownKeys) {
    {
        PrefsStorage storage(OpenStore());
        EXPECT_EQ(storage.Read("UserData"), "");
        storage.Write("UserData", R"({"NumberOfNextLevel":2})");
        storage.Write("install_date", "1700000000");
        storage.Write("install_date", "1700000001");
        EXPECT_EQ(storage.Read("install_date"), "1700000001");
    }
    auto store = OpenStore();
    PrefsStorage storage(store);
    EXPECT_EQ(storage.Read("UserData"), R"({"NumberOfNextLevel":2})");
    EXPECT_EQ(storage.Read("install_date"), "1700000001");

    // An integer entry of the same store is not text.
    store->SetInt("SessionCountKey", 5);
    EXPECT_EQ(storage.Read("SessionCountKey"), "");

    // Deletes behind the storage's back, so the storage must read through to the store and not
    // answer from remembered text.
    store->DeleteAll();
    EXPECT_EQ(storage.Read("UserData"), "");
}

TEST(PrefsStorage, RefusesToBeBuiltWithoutAStore) {
    EXPECT_THROW(PrefsStorage(nullptr), std::invalid_argument);
}

}  // namespace
}  // namespace quendle::common::storage

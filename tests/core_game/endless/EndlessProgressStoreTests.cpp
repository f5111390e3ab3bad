// The endless progress: read from its own value of the store, the catalogue's progress left
// alone, damaged values giving level 1, and emptied by the user-data deletion.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core_game/endless/EndlessProgressStore.h"
#include "support/MemoryStorage.h"
#include "support/RecordingLogger.h"

namespace quendle::core_game::endless {
namespace {

// One row of the read test: the text found in the store, the level it has to give, and whether
// reading it has to log a warning. A missing value is a normal first start and stays silent, while
// a damaged one warns.
struct StoredCase {
    const char* name;
    const char* stored;  // nullptr: no value
    int nextLevel;
    bool warned;
};

class EndlessProgressRead : public ::testing::TestWithParam<StoredCase> {};

TEST_P(EndlessProgressRead, GivesTheStoredLevelOrLevelOne) {
    auto storage = std::make_shared<tests::MemoryStorage>();
    // A null pointer leaves the key out of the storage altogether, which is a different case from
    // a value that is there but unreadable.
    if (GetParam().stored != nullptr) {
        storage->values[EndlessProgress::StorageKey] = GetParam().stored;
    }
    auto logger = std::make_shared<tests::RecordingLogger>();
    EndlessProgressStore progress(storage, logger);
    EXPECT_EQ(progress.NextLevel(), GetParam().nextLevel);
    // The exact count matters both ways: a damaged value warns once, and a good or missing one
    // leaves no warning.
    EXPECT_EQ(logger->TextsAt(logger::LogLevel::Warning).size(), GetParam().warned ? 1U : 0U);
    EXPECT_EQ(storage->writes, 0) << "reading writes nothing";
}

// NotJson fails as text, WrongType as a member, and BelowOne is a well-formed number outside the
// range, since levels start at 1. All three end at level 1 with a warning. An unknown member such
// as "Later" is no damage.
INSTANTIATE_TEST_SUITE_P(Values, EndlessProgressRead,
                         ::testing::Values(StoredCase{"Nothing", nullptr, 1, false},
                                           StoredCase{"Stored", R"({"NextLevel":7})", 7, false},
                                           StoredCase{"UnknownMembersIgnored",
                                                      R"({"NextLevel":3,"Later":true})", 3, false},
                                           StoredCase{"NotJson", "{NextLevel", 1, true},
                                           StoredCase{"WrongType", R"({"NextLevel":"seven"})", 1,
                                                      true},
                                           StoredCase{"BelowOne", R"({"NextLevel":0})", 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The inner block ends the first store before the second is made, so the 5 can reach the second
// one through the shared storage alone.
TEST(EndlessProgressStore, SavesItsOwnValueOnlyAndReadsItBackInANewRun) {
    auto storage = std::make_shared<tests::MemoryStorage>();
    storage->values["UserData"] = R"({"NumberOfNextLevel":4})";
    {
        EndlessProgressStore progress(storage, std::make_shared<tests::RecordingLogger>());
        progress.SetNextLevel(5);
        EXPECT_EQ(storage->writes, 0) << "nothing is written before Save";
        progress.Save();
    }
    // The whole text is compared, so a renamed member fails here even if the store could still
    // read its own output back.
    EXPECT_EQ(storage->values[EndlessProgress::StorageKey], R"({"NextLevel":5})");
    EXPECT_EQ(storage->values["UserData"], R"({"NumberOfNextLevel":4})");
    EndlessProgressStore again(storage, std::make_shared<tests::RecordingLogger>());
    EXPECT_EQ(again.NextLevel(), 5);
    // The setter raises -3 to 1, and this shows before any Save.
    again.SetNextLevel(-3);
    EXPECT_EQ(again.NextLevel(), 1) << "no level before the first";
}

TEST(EndlessProgressStore, TheCleanupPutsTheModeBackToLevelOneWithoutWriting) {
    auto storage = std::make_shared<tests::MemoryStorage>();
    storage->values[EndlessProgress::StorageKey] = R"({"NextLevel":9})";
    EndlessProgressStore progress(storage, std::make_shared<tests::RecordingLogger>());
    // This read comes first so that the store has already taken in the 9. The 1 after Cleanup then
    // shows that the level in memory was dropped too.
    EXPECT_EQ(progress.NextLevel(), 9);
    progress.Cleanup();
    EXPECT_EQ(progress.NextLevel(), 1);
    EXPECT_EQ(storage->writes, 0);
    // Also when the deletion comes before the first read: the old value must not come back.
    EndlessProgressStore unread(storage, std::make_shared<tests::RecordingLogger>());
    unread.Cleanup();
    EXPECT_EQ(unread.NextLevel(), 1);
}

}  // namespace
}  // namespace quendle::core_game::endless

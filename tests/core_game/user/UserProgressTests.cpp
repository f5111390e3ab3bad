/*
 * Checks how a player's progress travels between the storage text under the key "UserData" and the
 * provider that the rest of the game reads. A test seeds the in-memory storage, runs the bootstrap
 * step, then looks at the getters, the log and the stored text. Loading happens in the bootstrap
 * step and changes reach the storage at Save, so the order is boot, change, save. Making a new
 * provider over the same storage plays the part of a restart. The last two tests do without the
 * fixture: one uses a provider that was never booted, the other wires the parts through the
 * container.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <boost/describe/class.hpp>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/data_cleanup/ICleanupEntity.h"
#include "core_game/user/IUserDataProvider.h"
#include "core_game/user/UserDataBootstrap.h"
#include "core_game/user/UserDataProvider.h"
#include "core_game/user/UserInstaller.h"
#include "engine/container/DiContainer.h"
#include "logger/ILogger.h"
#include "support/MemoryStorage.h"
#include "support/RecordingLogger.h"
#include "utils/field_json/FieldJson.h"

namespace quendle::core_game::user {
namespace {

using ::testing::HasSubstr;

// Compared as an exact string, so member order, the lack of spaces and the empty HintsUsed object
// all count. A new member in the record changes this text and the saved texts spelled out in the
// tests below.
constexpr const char* DefaultJson =
    R"({"NumberOfNextLevel":0,"ShowedTutorial3x3":false,"ShowedTutorial4x4":false,"ShowedTutorial5x5":false,"HintsUsed":{}})";

class UserProgressTest : public ::testing::Test {
protected:
    /// Runs start-up's bootstrap step over whatever the storage holds.
    void Boot() {
        // The step lives only for this call while the provider outlives it. Booting again over the
        // same provider replaces the record it held, which the table tests rely on.
        UserDataBootstrap bootstrap(provider, storage, logger);
        auto task = bootstrap.Initialize(engine::async::CancellationToken::None());
        // A fatal assertion returns from Boot alone; the calling test carries on after it.
        ASSERT_TRUE(task.IsCompletedSuccessfully()) << "the step completes at once";
    }

    std::shared_ptr<tests::MemoryStorage> storage = std::make_shared<tests::MemoryStorage>();
    std::shared_ptr<tests::RecordingLogger> logger = std::make_shared<tests::RecordingLogger>();
    // Must stay below storage: members are initialized in declaration order, and this one reads
    // storage.
    std::shared_ptr<UserDataProvider> provider = std::make_shared<UserDataProvider>(storage);
};

TEST_F(UserProgressTest, FirstRunStartsFromDefaultsLogsAtDebugAndWritesNothing) {
    Boot();

    EXPECT_EQ(provider->NumberOfNextLevel(), 0);
    EXPECT_FALSE(provider->ShowedTutorial3x3());
    EXPECT_FALSE(provider->ShowedTutorial4x4());
    EXPECT_FALSE(provider->ShowedTutorial5x5());
    ASSERT_EQ(logger->Lines().size(), 1u);
    EXPECT_EQ(logger->Lines()[0].level, logger::LogLevel::Debug);
    EXPECT_EQ(logger->Lines()[0].Text(), "User Data is empty. Used defaults");
    // The defaults stay in memory, so a start that is never followed by Save leaves the next one a
    // first run again.
    EXPECT_EQ(storage->writes, 0);
}

struct StoredCase {
    const char* stored;
    int nextLevel;
    bool showed3x3;
    bool showed4x4;
    bool showed5x5;
};

TEST_F(UserProgressTest, StoredRecordsLoadWithMissingMembersAtTheirDefaults) {
    // The rows share one provider, so their order tests something too. After the row that loads
    // level 5, the row with only ShowedTutorial5x5 must give level 0: a load starts from defaults
    // and does not merge into the previous record.
    const StoredCase cases[] = {
        {R"({"NumberOfNextLevel":3,"ShowedTutorial3x3":true,"ShowedTutorial4x4":false,"ShowedTutorial5x5":false})",
         3, true, false, false},
        {R"({"NumberOfNextLevel":5})", 5, false, false, false},
        {R"({"ShowedTutorial5x5":true})", 0, false, false, true},
        {R"({})", 0, false, false, false},
        {R"({"ShowedTutorial4x4":true,"NumberOfNextLevel":12,"Unknown":[1,2]})", 12, false, true,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        storage->values["UserData"] = c.stored;
        // Without this the second row would find two lines and fail the check for exactly one.
        logger->Clear();

        Boot();

        EXPECT_EQ(provider->NumberOfNextLevel(), c.nextLevel);
        EXPECT_EQ(provider->ShowedTutorial3x3(), c.showed3x3);
        EXPECT_EQ(provider->ShowedTutorial4x4(), c.showed4x4);
        EXPECT_EQ(provider->ShowedTutorial5x5(), c.showed5x5);
        ASSERT_EQ(logger->Lines().size(), 1u);
        EXPECT_EQ(logger->Lines()[0].level, logger::LogLevel::Trace);
        // The log repeats the stored text as it was, not a rewritten record: the empty object
        // gives "User Data is loaded:{}".
        EXPECT_EQ(logger->Lines()[0].Text(), std::string("User Data is loaded:") + c.stored);
    }
}

TEST_F(UserProgressTest, SaveWritesTheCompactRecordThatTheNextStartReadsBack) {
    Boot();
    provider->SetNumberOfNextLevel(7);
    provider->SetShowedTutorial4x4();
    EXPECT_EQ(storage->writes, 0) << "setters change only the record in memory";

    provider->Save();

    EXPECT_EQ(
        storage->values["UserData"],
        R"({"NumberOfNextLevel":7,"ShowedTutorial3x3":false,"ShowedTutorial4x4":true,"ShowedTutorial5x5":false,"HintsUsed":{}})");

    // The new provider has none of the values set above, so what it returns after Boot can only
    // come from the saved text.
    provider = std::make_shared<UserDataProvider>(storage);
    Boot();
    EXPECT_EQ(provider->NumberOfNextLevel(), 7);
    EXPECT_TRUE(provider->ShowedTutorial4x4());
    EXPECT_FALSE(provider->ShowedTutorial3x3());
}

// The progress as builds before the hint count wrote and read it.
struct RecordWithoutHints {
    std::int32_t NumberOfNextLevel = 0;
    bool ShowedTutorial3x3 = false;
    bool ShowedTutorial4x4 = false;
    bool ShowedTutorial5x5 = false;
};
// Lists the members for reflection; their names double as the JSON keys, so they must match the
// stored spelling. The empty parentheses mean no base classes.
BOOST_DESCRIBE_STRUCT(RecordWithoutHints, (),
                      (NumberOfNextLevel, ShowedTutorial3x3, ShowedTutorial4x4, ShowedTutorial5x5))

TEST_F(UserProgressTest, HintsAreCountedPerLevelAndKeptBesideTheOlderMembers) {
    storage->values["UserData"] =
        R"({"NumberOfNextLevel":31,"ShowedTutorial3x3":true,"ShowedTutorial4x4":true,"ShowedTutorial5x5":false})";
    Boot();
    EXPECT_EQ(provider->NumberOfNextLevel(), 31) << "a file without the hint count loads as it is";
    EXPECT_EQ(provider->HintsUsed(30), 0);
    EXPECT_EQ(provider->TotalHintsUsed(), 0);

    // Two hints on level 30 and one on level 2 give 2 for level 30 and 3 in total, while level 31,
    // never counted, answers 0.
    provider->AddHintUsed(30);
    provider->AddHintUsed(30);
    provider->AddHintUsed(2);
    EXPECT_EQ(provider->HintsUsed(30), 2);
    EXPECT_EQ(provider->HintsUsed(31), 0);
    EXPECT_EQ(provider->TotalHintsUsed(), 3);
    provider->Save();
    // The counts are written with level numbers as string keys in sorted order, so "2" precedes
    // "30" although 30 was added first.
    EXPECT_EQ(
        storage->values["UserData"],
        R"({"NumberOfNextLevel":31,"ShowedTutorial3x3":true,"ShowedTutorial4x4":true,"ShowedTutorial5x5":false,"HintsUsed":{"2":1,"30":2}})");

    // A build that knows only the older members reads them from the new file unchanged.
    auto older = utils::field_json::Read<RecordWithoutHints>(storage->values["UserData"]);
    ASSERT_TRUE(older);
    EXPECT_EQ(older.Value().NumberOfNextLevel, 31);
    EXPECT_TRUE(older.Value().ShowedTutorial3x3);
    EXPECT_TRUE(older.Value().ShowedTutorial4x4);
    EXPECT_FALSE(older.Value().ShowedTutorial5x5);

    provider = std::make_shared<UserDataProvider>(storage);
    Boot();
    EXPECT_EQ(provider->HintsUsed(30), 2);
    EXPECT_EQ(provider->HintsUsed(2), 1);
}

TEST_F(UserProgressTest, ClearAndCleanupResetOnlyTheRecordInMemory) {
    const std::string stored =
        R"({"NumberOfNextLevel":9,"ShowedTutorial3x3":true,"ShowedTutorial4x4":true,"ShowedTutorial5x5":true})";
    storage->values["UserData"] = stored;
    Boot();

    // Unlike a provider that was never booted, a cleaned one stays usable and answers with
    // defaults.
    provider->Cleanup();
    EXPECT_EQ(provider->NumberOfNextLevel(), 0);
    EXPECT_FALSE(provider->ShowedTutorial5x5());
    EXPECT_EQ(storage->values["UserData"], stored) << "Cleanup writes nothing";

    // Gives Clear something to reset; the record is already at its defaults after Cleanup.
    provider->SetNumberOfNextLevel(4);
    provider->Clear();
    EXPECT_EQ(provider->NumberOfNextLevel(), 0);
    EXPECT_EQ(storage->values["UserData"], stored) << "Clear writes nothing";

    provider->Save();
    EXPECT_EQ(storage->values["UserData"], DefaultJson);
}

TEST_F(UserProgressTest, ADamagedStoredRecordIsLoggedAndStartsFromDefaultsWithoutTouchingIt) {
    // Covers text that does not parse, valid JSON that is not an object, and members of the wrong
    // type or range: 99999999999 is above 2147483647, the largest 32-bit integer, and 1 does not
    // pass for true.
    const char* damaged[] = {
        "not json at all",
        R"({"NumberOfNextLevel":3,)",
        R"([1,2,3])",
        R"("UserData")",
        R"({"NumberOfNextLevel":"three"})",
        R"({"NumberOfNextLevel":99999999999})",
        R"({"ShowedTutorial3x3":1})",
    };
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        storage->values["UserData"] = text;
        logger->Clear();

        ASSERT_NO_THROW(Boot());

        EXPECT_EQ(provider->NumberOfNextLevel(), 0);
        EXPECT_FALSE(provider->ShowedTutorial3x3());
        ASSERT_FALSE(logger->Lines().empty());
        const auto warning = logger->Lines().back();
        EXPECT_EQ(warning.level, logger::LogLevel::Warning);
        EXPECT_THAT(warning.Text(), HasSubstr("used defaults"));
        // The reason follows the fixed text, so a damaged record can be told from a fresh one.
        EXPECT_GT(warning.Text().size(),
                  std::string("Stored User Data is not a valid record, used defaults: ").size());
        EXPECT_EQ(storage->values["UserData"], text) << "the stored text stays until the next Save";
    }
    // The provider still holds the defaults from the last row, so this Save is what finally
    // replaces the damaged text.
    provider->Save();
    EXPECT_EQ(storage->values["UserData"], DefaultJson);
}

TEST(UserDataProviderTest, UseBeforeStartUpInitializedItIsAProgrammingFault) {
    // No bootstrap step runs here, so there is no record yet; a getter, a setter and Save must
    // each throw instead of working on defaults.
    UserDataProvider provider(std::make_shared<tests::MemoryStorage>());
    EXPECT_THROW((void)provider.NumberOfNextLevel(), std::logic_error);
    EXPECT_THROW(provider.SetShowedTutorial3x3(), std::logic_error);
    EXPECT_THROW(provider.Save(), std::logic_error);
}

TEST(UserInstallerTest, OneProviderServesBothContractsAndTheBootstrapFillsIt) {
    engine::container::DiContainer container;
    auto storage = std::make_shared<tests::MemoryStorage>();
    storage->values["UserData"] = R"({"NumberOfNextLevel":2})";
    container.Bind<common::storage::IStorage>().FromInstance(storage);
    container.Bind<logger::ILogger>().FromInstance(std::make_shared<tests::RecordingLogger>());
    container.Install<UserInstaller>();

    auto provider = container.Resolve<IUserDataProvider>();
    auto cleanup = container.ResolveAll<common::data_cleanup::ICleanupEntity>();
    auto steps = container.ResolveAll<bootstrap::abstractions::IBootstrapInitialize>();
    ASSERT_EQ(cleanup.size(), 1u);
    ASSERT_EQ(steps.size(), 1u);
    // Pointers to two interfaces of one object may hold different addresses, so both are cast to
    // the concrete class before they are compared.
    EXPECT_EQ(dynamic_cast<UserDataProvider*>(cleanup[0].get()),
              dynamic_cast<UserDataProvider*>(provider.get()));
    // The first step is still held in steps, so a second one cannot reuse its address and look the
    // same.
    EXPECT_NE(steps[0], container.ResolveAll<bootstrap::abstractions::IBootstrapInitialize>()[0])
        << "the bootstrap step is transient";

    auto task = steps[0]->Initialize(engine::async::CancellationToken::None());
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    // The provider was resolved before the step ran, so seeing 2 here shows that the step filled
    // this same instance.
    EXPECT_EQ(provider->NumberOfNextLevel(), 2);
}

}  // namespace
}  // namespace quendle::core_game::user

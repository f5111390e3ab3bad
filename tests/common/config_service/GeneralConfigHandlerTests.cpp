#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/asset_provider/CatalogAssetProvider.h"
#include "common/config_service/GeneralConfig.h"
#include "common/config_service/GeneralConfigHandler.h"
#include "engine/assets/AssetCatalog.h"
#include "engine/async/Task.h"
#include "support/AsyncTestFixture.h"
#include "support/TempFolder.h"
#include "utils/field_json/FieldJson.h"
#include "utils/time/ManualUtcClock.h"

namespace quendle::common::config_service {
namespace {

using engine::async::Task;
using engine::async::testing::MessageOf;
using P = InterstitialPlacement;
using namespace std::chrono_literals;

class GeneralConfigHandlerTest : public engine::async::testing::AsyncTest {
protected:
    /// A handler over an assets folder whose "DefaultGeneralConfig" is `json` (none: no asset),
    /// initialized; the failure of the initialization, if any, goes to `failure`.
    std::shared_ptr<GeneralConfigHandler> MakeHandler(const std::optional<std::string>& json) {
        // Without text nothing is written, but a file from an earlier call in the same test stays
        // in the folder. A test that wants the asset missing has to make that call first.
        if (json) {
            folder.Write("configs/DefaultGeneralConfig.json", *json);
        }
        catalog = std::make_shared<engine::assets::AssetCatalog>(folder.Path());
        auto handler = std::make_shared<GeneralConfigHandler>(
            std::make_shared<asset_provider::CatalogAssetProvider>(catalog), utcClock);
        Task<void> initialized = handler->Initialize({});
        clock->Frames(3);
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(initialized.IsCompleted());
        // Null after a successful initialization. Each call overwrites it, so a test has to check
        // it before making another handler.
        failure = initialized.Exception();
        return handler;
    }

    tests::TempFolder folder;
    std::shared_ptr<engine::assets::AssetCatalog> catalog;
    std::shared_ptr<utils::time::ManualUtcClock> utcClock =
        std::make_shared<utils::time::ManualUtcClock>();
    std::exception_ptr failure;
};

// Placement 4 is AfterWinScreen and 0 is OnStart. Placement 4 is listed twice with opposite
// answers, so the result shows which entry is used. OnContinue and OnRestart are left out on
// purpose of the missing-entry cases.
constexpr const char* Table =
    R"({"interstitialCooldown": 30, "firstInterstitialShowLevel": 4,
        "amountOfHintsPerRewarded": 3,
        "placementConfigs": [{"placement": 4, "showInter": true},
                             {"placement": 0, "showInter": false},
                             {"placement": 4, "showInter": false}]})";

TEST_F(GeneralConfigHandlerTest, TheRuleChecksCooldownThenLevelThenTheFirstEntryOfThePlacement) {
    auto handler = MakeHandler(std::string(Table));
    ASSERT_EQ(failure, nullptr);
    // The 3 comes from the table; a record without this member gives 2.
    EXPECT_EQ(handler->AmountOfHintsPerRewarded(), 3);

    struct Case {
        P placement;
        int level;
        bool expected;
    };
    // First question after start: the cooldown passes.
    for (const Case& c :
         {Case{P::AfterWinScreen, 4, true},  // the first entry decides
          Case{P::OnStart, 10, false}, Case{P::AfterWinScreen, 3, false},  // below the first level
          Case{P::OnContinue, 3, false}}) {  // missing, but the level test ends it
        EXPECT_EQ(handler->IsApplicableToShowInter(c.placement, c.level), c.expected)
            << static_cast<int>(c.placement) << " at level " << c.level;
    }
}

TEST_F(GeneralConfigHandlerTest, AMissingPlacementAfterBothTestsIsAKeyError) {
    auto handler = MakeHandler(std::string(Table));
    // Caught by hand and not with EXPECT_THROW, so that the message can be compared too. Level 10
    // is above the first level 4 and no countdown was started, so the question gets as far as the
    // placement lookup.
    try {
        (void)handler->IsApplicableToShowInter(P::OnContinue, 10);
        FAIL() << "expected an error";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "There is no applicable placement config!");
    }
}

TEST_F(GeneralConfigHandlerTest, TheCooldownRunsFromTheLastCountdownUpdate) {
    auto handler = MakeHandler(std::string(Table));
    // Starts the cooldown at the present time of the manual clock; before this call the cooldown
    // test passes.
    handler->UpdateInterCountdown();

    utcClock->Advance(29900ms);
    EXPECT_FALSE(handler->IsApplicableToShowInter(P::AfterWinScreen, 10));
    // Inside the cooldown even a missing placement does not raise.
    EXPECT_FALSE(handler->IsApplicableToShowInter(P::OnRestart, 10));
    // 29900 ms plus 100 ms is exactly the 30 s of the table, so the cooldown counts as over at the
    // limit itself and not only after it.
    utcClock->Advance(100ms);
    EXPECT_TRUE(handler->IsApplicableToShowInter(P::AfterWinScreen, 10));
}

TEST_F(GeneralConfigHandlerTest, ARecordWithoutMembersKeepsTheConstructedDefaults) {
    auto handler = MakeHandler(std::string("{}"));
    ASSERT_EQ(failure, nullptr);
    EXPECT_EQ(handler->AmountOfHintsPerRewarded(), 2);
    // An answer without a throw means that the default record has an entry for OnStart, and that
    // it says no.
    EXPECT_FALSE(handler->IsApplicableToShowInter(P::OnStart, 4));
    EXPECT_FALSE(handler->IsApplicableToShowInter(P::OnStart, 3));
    // The throw shows that level 4 passes the default level test and that the default record has
    // no entry for this placement.
    EXPECT_THROW((void)handler->IsApplicableToShowInter(P::AfterWinScreen, 4), std::out_of_range);
}

TEST_F(GeneralConfigHandlerTest, AMissingOrBrokenAssetFailsTheInitialization) {
    MakeHandler(std::nullopt);
    ASSERT_NE(failure, nullptr);
    EXPECT_NE(MessageOf(failure).find("DefaultGeneralConfig"), std::string::npos);

    // The second handler gets a file that exists but cannot be read, so a missing asset and a
    // broken one are checked apart.
    auto handler = MakeHandler(std::string(R"({"interstitialCooldown": "soon"})"));
    ASSERT_NE(failure, nullptr);
    EXPECT_NE(MessageOf(failure).find("interstitialCooldown"), std::string::npos);
    EXPECT_THROW((void)handler->IsApplicableToShowInter(P::OnStart, 4), std::logic_error);
}

TEST_F(GeneralConfigHandlerTest, DisposeReleasesTheConfigurationOnTheNextFrame) {
    auto handler = MakeHandler(std::string(Table));
    EXPECT_EQ(catalog->HeldCount(), 1U);
    handler->Dispose();
    // The release is delayed, so HeldCount is read only after frames have passed.
    clock->Frames(2);
    EXPECT_EQ(catalog->HeldCount(), 0U);
}

TEST(ShippedGeneralConfig, ListsEveryPlacementTheGameAsksAboutWithoutInterstitials) {
    std::ifstream in(std::string(QUENDLE_SOURCE_DIR) + "/assets/configs/DefaultGeneralConfig.json");
    ASSERT_TRUE(in) << "no DefaultGeneralConfig asset";
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto read = utils::field_json::Read<GeneralConfig>(text);
    ASSERT_TRUE(read) << read.Error();
    // Moves the record out of the result, so the result is not to be read again after this line.
    const GeneralConfig config = std::move(read).Value();
    for (P placement : {P::AfterWinScreen, P::OnStart, P::OnContinue}) {
        // Counting, and not stopping at the first match, makes a duplicate entry fail as well as a
        // missing one. A missing one matters because the handler throws for it once cooldown and
        // level have passed.
        int found = 0;
        for (const auto& entry : config.PlacementConfigs()) {
            if (entry.Placement() == placement) {
                ++found;
                EXPECT_FALSE(entry.ShowInter()) << static_cast<int>(placement);
            }
        }
        EXPECT_EQ(found, 1) << static_cast<int>(placement);
    }
}

}  // namespace
}  // namespace quendle::common::config_service

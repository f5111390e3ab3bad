/*
 * Checks the events that the level and login helpers build: their names, their parameters and the
 * sinks they ask for. Most tests put a recording service behind the helper and compare what it was
 * given. The last one uses the real service, sinks and desktop SDKs, and reads the event back from
 * the files these write, to show the form the values take at the end.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "modules/analytics/AnalyticsService.h"
#include "modules/analytics/AppsflyerAnalyticsElement.h"
#include "modules/analytics/FirebaseAnalyticsElement.h"
#include "modules/analytics/LevelAnalytics.h"
#include "modules/analytics/LoginAnalytics.h"
#include "sdk/analytics/DesktopAnalyticsSdk.h"
#include "sdk/attribution/DesktopAttributionSdk.h"
#include "sdk/desktop/JsonLinesFile.h"
#include "support/RecordingLogger.h"
#include "support/TempFolder.h"

namespace {

using namespace quendle::modules::analytics;
using quendle::tests::RecordingLogger;
using quendle::tests::TempFolder;

class RecordingAnalyticsService final : public IAnalyticsService {
public:
    struct Sent {
        std::string name;
        AnalyticsParameters parameters;
        AnalyticsType type;
    };

    void Init() override {}
    void SendEvent(std::string_view eventName, const AnalyticsParameters* parameters,
                   AnalyticsType analyticsType) override {
        // Copies the map, because the pointer belongs to the caller and may not be valid after the
        // call. A null pointer is stored as an empty map, so the two cannot be told apart in the
        // record.
        sent.push_back({std::string(eventName), parameters ? *parameters : AnalyticsParameters(),
                        analyticsType});
    }

    std::vector<Sent> sent;
};

TEST(LevelAnalyticsTest, EventsCarryTheirParametersInOrderToTheGamesSinks) {
    auto service = std::make_shared<RecordingAnalyticsService>();
    LevelAnalytics levels(service);
    // Finishing before starting is deliberate input: each call builds its event from its own
    // arguments and needs no earlier one.
    levels.SendFinishLevelEvent(false, AnalyticsLevelType::Standart, 0, "0", 42);
    levels.SendStartLevelEvent(true, AnalyticsLevelType::Standart, "menu", 7, "7");
    levels.SendHintUsedEvent(30, 2);

    ASSERT_EQ(service->sent.size(), 3U);
    EXPECT_EQ(service->sent[0].name, "g_finish_level");
    EXPECT_EQ(service->sent[0].type, AnalyticsType::Appsflyer);
    // The level order is sent as a number and the balance id as text, even when both are zero.
    // Zero and false values are sent like others and not left out.
    EXPECT_EQ(service->sent[0].parameters, (AnalyticsParameters{{"level_type", "Standart"},
                                                                {"level_order", 0},
                                                                {"balance_id", "0"},
                                                                {"is_fake", false},
                                                                {"sec_count", 42}}));
    EXPECT_EQ(service->sent[1].name, "g_start_level");
    EXPECT_EQ(service->sent[1].type, AnalyticsType::Appsflyer);
    // Unlike the finish event, this one carries the placement and has no second count.
    EXPECT_EQ(service->sent[1].parameters, (AnalyticsParameters{{"level_type", "Standart"},
                                                                {"level_order", 7},
                                                                {"balance_id", "7"},
                                                                {"placement", "menu"},
                                                                {"is_fake", true}}));
    EXPECT_EQ(service->sent[2].name, "g_hint_used");
    EXPECT_EQ(service->sent[2].type, AnalyticsType::Appsflyer);
    EXPECT_EQ(service->sent[2].parameters,
              (AnalyticsParameters{{"level_order", 30}, {"hint_step", 2}}));
}

TEST(LoginAnalyticsTest, TheLoginEventCarriesSplitUserAndLocale) {
    auto service = std::make_shared<RecordingAnalyticsService>();
    LoginAnalytics login(service);
    // A split id of 0 is a real value and must appear in the event.
    login.SendAppLoginEvent(0, 1234, "en");
    ASSERT_EQ(service->sent.size(), 1U);
    EXPECT_EQ(service->sent[0].name, "app_login");
    EXPECT_EQ(service->sent[0].type, AnalyticsType::Appsflyer);
    EXPECT_EQ(service->sent[0].parameters,
              (AnalyticsParameters{{"split_id", 0}, {"user_id", 1234}, {"locale_name", "en"}}));
}

// The whole road of a won level's event to the desktop simulators' records.
TEST(LevelAnalyticsTest, AFinishedLevelReachesOnlyTheAttributionRecordAsTexts) {
    // Declared first so that it is destroyed last, after the SDK objects that use files in this
    // folder.
    TempFolder data;
    auto attribution =
        std::make_shared<quendle::sdk::attribution::DesktopAttributionSdk>(data.Path());
    auto analytics = std::make_shared<quendle::sdk::analytics::DesktopAnalyticsSdk>(data.Path());
    auto logger = std::make_shared<RecordingLogger>();
    // Both sinks are registered, so an empty Firebase record at the end is due to the event's
    // flags and not to a missing sink.
    auto service = std::make_shared<AnalyticsService>(
        std::vector<std::shared_ptr<IAnalyticsElement>>{
            std::make_shared<AppsflyerAnalyticsElement>(logger, attribution),
            std::make_shared<FirebaseAnalyticsElement>(logger, analytics)},
        logger);
    LevelAnalytics(service).SendFinishLevelEvent(false, AnalyticsLevelType::Standart, 3, "3", 65);

    // Reads the stored file back, so the check covers what was written and not just what was
    // passed to the SDK.
    const auto lines = quendle::sdk::desktop::JsonLinesFile(attribution->EventsFile()).ReadAll();
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_EQ(lines[0]["event"], "g_finish_level");
    // Comparing the dumped text fixes the order of the keys as well as the values. Everything has
    // become text by now: 3 is stored as "3", false as "False" and 65 as "65".
    EXPECT_EQ(
        lines[0]["values"].dump(),
        R"({"level_type":"Standart","level_order":"3","balance_id":"3","is_fake":"False","sec_count":"65"})");
    EXPECT_TRUE(quendle::sdk::desktop::JsonLinesFile(analytics->EventsFile()).ReadAll().empty());
}

}  // namespace

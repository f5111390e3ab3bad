/*
 * Checks the desktop attribution simulator through what it leaves on disk and what it tells its
 * listener. Events, the install id and the log live under the given data folder, so a second SDK
 * object on the same folder stands for the next launch and another folder for another install.
 * Answers to the listener go through the async fixture's clock and arrive only when a test runs a
 * frame.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "sdk/attribution/DesktopAttributionSdk.h"
#include "sdk/desktop/JsonLinesFile.h"
#include "support/AsyncTestFixture.h"
#include "support/Files.h"
#include "support/TempFolder.h"

namespace {

using quendle::sdk::attribution::AttributionEventValues;
using quendle::sdk::attribution::DesktopAttributionSdk;
using quendle::sdk::attribution::IAttributionConversionListener;
using quendle::sdk::desktop::JsonLinesFile;
using quendle::tests::ReadFile;
using quendle::tests::TempFolder;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::MatchesRegex;
using testing::Not;

// Keeps each call as one text entry, so a single comparison checks which callbacks ran, how often
// and in what order.
class RecordingListener final : public IAttributionConversionListener {
public:
    void OnConversionDataSuccess(const Data& data) override {
        calls.push_back("success");
        conversion = data;
    }
    void OnConversionDataFail(const std::string& error) override {
        calls.push_back("fail:" + error);
    }
    void OnAppOpenAttribution(const Data&) override { calls.push_back("open"); }
    void OnAppOpenAttributionFailure(const std::string&) override { calls.push_back("openFail"); }

    std::vector<std::string> calls;
    Data conversion;
};

class DesktopAttributionSdkTest : public quendle::engine::async::testing::AsyncTest {
protected:
    TempFolder data;
};

TEST_F(DesktopAttributionSdkTest, TheEventsFileHoldsEveryEventSentWithItsValuesInOrder) {
    DesktopAttributionSdk sdk(data.Path());
    sdk.SendEvent("g_finish_level",
                  AttributionEventValues{{"level_order", "3"}, {"is_fake", "False"}});
    sdk.SendEvent("inter_instead_rewarded", std::nullopt);
    sdk.SendEvent("ad_revenue_paid", AttributionEventValues{});

    EXPECT_EQ(sdk.EventsFile(), data.Path() / "sdk" / "attribution" / "events.jsonl");
    const auto lines = JsonLinesFile(sdk.EventsFile()).ReadAll();
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_EQ(lines[0]["event"], "g_finish_level");
    EXPECT_EQ(lines[0]["values"].dump(), R"({"level_order":"3","is_fake":"False"})");
    // No values at all are stored as null, while an empty set of values is stored as {}; the two
    // stay distinct in the file.
    EXPECT_TRUE(lines[1]["values"].is_null());
    EXPECT_EQ(lines[2]["values"].dump(), "{}");
    EXPECT_THAT(lines[0]["time"].get<std::string>(),
                MatchesRegex("[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9:.]+Z"));
}

TEST_F(DesktopAttributionSdkTest, TheAttributionIdIsMadeOnceAndKeptAcrossInstances) {
    std::string first;
    {
        // The scope ends this instance before the next one is made, so the id can only come back
        // from the data folder.
        DesktopAttributionSdk sdk(data.Path());
        first = sdk.GetAttributionId();
        EXPECT_EQ(sdk.GetAttributionId(), first);
    }
    EXPECT_THAT(first, MatchesRegex("[0-9]{13}-[0-9]{19}"));
    DesktopAttributionSdk again(data.Path());
    EXPECT_EQ(again.GetAttributionId(), first);

    TempFolder otherInstall;
    EXPECT_NE(DesktopAttributionSdk(otherInstall.Path()).GetAttributionId(), first);
}

TEST_F(DesktopAttributionSdkTest, ADamagedIdFileIsReplacedByANewId) {
    const auto folder = data.Path() / "sdk" / "attribution";
    std::filesystem::create_directories(folder);
    // In turn: text that is not JSON, an id of the wrong type, an empty id, and an array where an
    // object is expected.
    for (const char* damaged :
         {"{not json", R"({"attributionId":7})", R"({"attributionId":""})", "[]"}) {
        // Opening without the append flag replaces the id saved in the previous round. The
        // temporary stream closes at the end of the statement, so the text is on disk before the
        // SDK reads it.
        std::ofstream(folder / "install.json") << damaged;
        DesktopAttributionSdk sdk(data.Path());
        const std::string id = sdk.GetAttributionId();
        EXPECT_FALSE(id.empty()) << damaged;
        // A second instance gives the same id only if the replacement was saved, not just held in
        // memory.
        EXPECT_EQ(DesktopAttributionSdk(data.Path()).GetAttributionId(), id) << damaged;
    }
}

TEST_F(DesktopAttributionSdkTest, StartAnswersTheListenerInALaterFrame) {
    DesktopAttributionSdk sdk(data.Path());
    RecordingListener listener;
    sdk.Init("dev-key", "id123", &listener);
    sdk.Start();
    EXPECT_TRUE(sdk.IsStarted());
    EXPECT_TRUE(listener.calls.empty());  // as from the SDK's own thread: not inside Start
    clock->Frame();
    EXPECT_THAT(listener.calls, ElementsAre("success"));
    EXPECT_THAT(listener.conversion,
                ElementsAre(std::pair<std::string, std::string>("af_status", "Organic"),
                            std::pair<std::string, std::string>("is_first_launch", "true")));

    // Uses the same data folder, where the first start has left its mark, so this one is no longer
    // a first launch.
    DesktopAttributionSdk nextLaunch(data.Path());
    RecordingListener nextListener;
    nextLaunch.Init("dev-key", "id123", &nextListener);
    nextLaunch.Start();
    clock->Frame();
    // Entry 1 is is_first_launch, the second pair in the order checked above.
    EXPECT_EQ(nextListener.conversion.at(1).second, "false");
}

TEST_F(DesktopAttributionSdkTest, WithoutADeveloperKeyItDoesNotStartAndSaysSo) {
    DesktopAttributionSdk sdk(data.Path());
    RecordingListener listener;
    // Without a key Start still answers the listener, with a failure, but IsStarted stays false.
    sdk.Init(std::nullopt, std::nullopt, &listener);
    sdk.Start();
    clock->Frame();
    EXPECT_FALSE(sdk.IsStarted());
    EXPECT_THAT(listener.calls, ElementsAre("fail:Developer key is missing"));
}

TEST_F(DesktopAttributionSdkTest, NoAnswerReachesAListenerAfterTheSdkIsGone) {
    // The listener outlives the SDK here, so an answer that still arrived would be recorded and
    // not touch a dead object.
    RecordingListener listener;
    {
        DesktopAttributionSdk sdk(data.Path());
        sdk.Init("dev-key", "id123", &listener);
        sdk.Start();
    }
    clock->Frame();
    EXPECT_TRUE(listener.calls.empty());
}

TEST_F(DesktopAttributionSdkTest, TheLogKeepsTaggedLinesButNeverTheDeveloperKey) {
    DesktopAttributionSdk sdk(data.Path());
    // The key is passed before anything is logged, so a line written by Init or by a later call
    // would reveal it. A null listener is accepted here.
    sdk.Init("secret-dev-key", "id123", nullptr);
    sdk.SetIsDebug(true);
    sdk.Log("didReceiveConversionData", "af_status=Organic");
    EXPECT_TRUE(sdk.IsDebug());
    const std::string log = ReadFile(data.Path() / "sdk" / "attribution" / "sdk.log");
    EXPECT_THAT(log, HasSubstr("[didReceiveConversionData] af_status=Organic"));
    EXPECT_THAT(log, HasSubstr("debug mode on"));
    EXPECT_THAT(log, Not(HasSubstr("secret-dev-key")));
}

}  // namespace

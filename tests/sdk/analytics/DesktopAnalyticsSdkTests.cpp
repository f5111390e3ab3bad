/*
 * Checks the analytics log on disk: events go through the SDK into a JSON Lines file and are read
 * back with the same file class the SDK's format relies on. A temporary folder per test keeps runs
 * apart.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "sdk/analytics/DesktopAnalyticsSdk.h"
#include "sdk/desktop/JsonLinesFile.h"
#include "support/TempFolder.h"

namespace {

using quendle::sdk::analytics::AnalyticsParameter;
using quendle::sdk::analytics::DesktopAnalyticsSdk;
using quendle::sdk::desktop::JsonLinesFile;
using quendle::tests::TempFolder;

TEST(DesktopAnalyticsSdkTest, EachEventIsOneLineWithItsTypedParametersInOrder) {
    TempFolder data;
    DesktopAnalyticsSdk sdk(data.Path());
    sdk.LogEvent("ad_impression", {AnalyticsParameter::Text("ad_platform", "AppLovin"),
                                   AnalyticsParameter::Floating("value", 0.5),
                                   AnalyticsParameter::Integer("count", 3),
                                   AnalyticsParameter::Floating("bad", std::nan(""))});
    sdk.LogEvent("banner_needed", {});

    EXPECT_EQ(sdk.EventsFile(), data.Path() / "sdk" / "analytics" / "events.jsonl");
    const auto lines = JsonLinesFile(sdk.EventsFile()).ReadAll();
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_EQ(lines[0]["event"], "ad_impression");
    // Each parameter keeps its type in its key. JSON has no NaN number, so that value is written
    // as text.
    EXPECT_EQ(lines[0]["parameters"].dump(),
              R"([{"name":"ad_platform","text":"AppLovin"},{"name":"value","floating":0.5},)"
              R"({"name":"count","integer":3},{"name":"bad","floating":"NaN"}])");
    EXPECT_EQ(lines[1]["parameters"].dump(), "[]");
}

TEST(JsonLinesFileTest, AReaderSkipsALineCutShortAndLinesThatAreNotJsonAndAFailedAppendIsReported) {
    TempFolder data;
    const auto path = data.Path() / "deep" / "events.jsonl";
    JsonLinesFile file(path);
    // A file that does not exist yet reads as empty, and the append below creates its missing
    // folder too.
    EXPECT_TRUE(file.ReadAll().empty());
    ASSERT_TRUE(file.Append({{"n", 1}}));
    // Adds a line that is not JSON, a good one and one cut short, so two records remain readable.
    std::ofstream(path, std::ios::app) << "garbage\n{\"n\":2}\n{\"n\":";
    const auto lines = file.ReadAll();
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_EQ(lines[1]["n"], 2);

    // A plain file stands where the folder should be, so the append cannot succeed.
    std::ofstream(data.Path() / "a-file") << "x";
    EXPECT_FALSE(JsonLinesFile(data.Path() / "a-file" / "events.jsonl").Append({{"n", 3}}));
}

}  // namespace

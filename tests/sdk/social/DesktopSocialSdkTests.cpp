/*
 * Checks the desktop social simulator: how its initialization ends, when app activation counts,
 * what it records and how its settings are parsed. The tests build settings from an initialization
 * name and a delay, start the SDK on a temporary folder, and move the fixture's clock to let the
 * answer come. What the SDK did is then read from its state and from the calls file it writes. Two
 * tests at the end work on the settings alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/desktop/DesktopSdkSettings.h"
#include "sdk/desktop/JsonLinesFile.h"
#include "sdk/social/DesktopSocialSdk.h"
#include "support/AsyncTestFixture.h"
#include "support/TempFolder.h"

namespace {

using namespace quendle::sdk::social;
using quendle::sdk::desktop::DesktopSdkSettings;
using quendle::sdk::desktop::JsonLinesFile;
using quendle::tests::TempFolder;

class DesktopSocialSdkTest : public quendle::engine::async::testing::AsyncTest {
protected:
    // The name goes through the real parser, so a misspelt one throws instead of quietly testing a
    // default. Only the parsed initialization is copied over; the delay is set directly.
    static DesktopSocialSettings Settings(const char* initialization, double delay = 0.2) {
        DesktopSocialSettings settings;
        settings.initialization =
            DesktopSocialSettings::FromJson({{"initialization", initialization}}).initialization;
        settings.initDelaySeconds = delay;
        return settings;
    }

    // Gives the recorded call names in file order. It reads below the fixture's own folder, so a
    // test that uses another folder has to read its file itself.
    std::vector<std::string> Calls() const {
        std::vector<std::string> calls;
        for (const auto& line : JsonLinesFile(data.Path() / "sdk/social/calls.jsonl").ReadAll()) {
            calls.push_back(line["call"].get<std::string>());
        }
        return calls;
    }

    TempFolder data;
};

TEST_F(DesktopSocialSdkTest, InitializationEndsAsConfiguredAfterItsDelayOnTheMainThread) {
    struct Case {
        const char* initialization;
        bool initializedBefore;
        bool initializedAfter;
        const char* lastCall;
    };
    // The callback is expected once in all three cases, failure included, so a caller learns the
    // outcome from IsInitialized and not from being called.
    for (const Case& c :
         {Case{"success", false, true, "initialized"}, Case{"failure", false, false, "initFailed"},
          Case{"already", true, true, "initialized"}}) {
        SCOPED_TRACE(c.initialization);
        // A folder per case keeps the calls apart; in a shared one the last line could have been
        // left by an earlier case.
        TempFolder folder;
        DesktopSocialSdk sdk(Settings(c.initialization), folder.Path());
        EXPECT_EQ(sdk.IsInitialized(), c.initializedBefore);
        int answers = 0;
        sdk.Init([&] { ++answers; });
        clock->Advance(0.1);
        EXPECT_EQ(answers, 0) << "answered before its delay";
        // 0.1 + 0.2 = 0.3 seconds, past the default delay of 0.2 that Settings applies here.
        clock->Advance(0.2);
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(sdk.IsInitialized(), c.initializedAfter);
        const auto calls = JsonLinesFile(folder.Path() / "sdk/social/calls.jsonl").ReadAll();
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.back()["call"], c.lastCall);
    }
}

TEST_F(DesktopSocialSdkTest, AnSdkThatNeverAnswersKeepsTheCallbackWaiting) {
    // With a delay of 0, five seconds without an answer can only come from the chosen outcome.
    DesktopSocialSdk sdk(Settings("none", 0), data.Path());
    bool answered = false;
    sdk.Init([&] { answered = true; });
    clock->Advance(5);
    EXPECT_FALSE(answered);
    EXPECT_FALSE(sdk.IsInitialized());
}

TEST_F(DesktopSocialSdkTest, ActivationCountsOnlyWhileInitialized) {
    DesktopSocialSdk sdk(Settings("success", 0), data.Path());
    // Before Init this call changes no count, yet it is recorded under a name of its own, as the
    // list below shows.
    sdk.ActivateApp();
    EXPECT_EQ(sdk.ActivationCount(), 0);
    // An empty callback is accepted, and initialization still completes.
    sdk.Init({});
    clock->Frames(2);
    sdk.ActivateApp();
    EXPECT_EQ(sdk.ActivationCount(), 1);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"activateAppIgnored", "init", "initialized",
                                                 "activateApp"}));
}

TEST_F(DesktopSocialSdkTest, NoCallbackRunsAfterTheSimulatorIsGone) {
    // Declared outside the inner scope, so a late callback would still write to a living variable
    // and be noticed.
    bool answered = false;
    {
        DesktopSocialSdk sdk(Settings("success", 0.1), data.Path());
        sdk.Init([&] { answered = true; });
    }
    // Well past the delay of 0.1, so a callback still queued would have run by now.
    clock->Advance(0.5);
    EXPECT_FALSE(answered);
}

TEST(DesktopSocialSettingsTest, MissingMembersKeepDefaultsAndWrongOnesAreFaults) {
    // The JSON holds another section only, so this covers asking for a missing section and parsing
    // what comes back.
    const auto defaults =
        DesktopSocialSettings::FromJson(DesktopSdkSettings::Parse(R"({"consent": {}})")
                                            .Section(DesktopSocialSettings::SectionName));
    EXPECT_EQ(defaults.initialization, DesktopSocialSettings::Initialization::Success);
    // Covers an unknown name, a number for a name, a negative delay, and a number written as text,
    // which is not converted.
    for (const char* wrong : {R"({"initialization": "maybe"})", R"({"initialization": 1})",
                              R"({"initDelaySeconds": -1})", R"({"initDelaySeconds": "1"})"}) {
        SCOPED_TRACE(wrong);
        EXPECT_THROW(DesktopSocialSettings::FromJson(nlohmann::ordered_json::parse(wrong)),
                     std::invalid_argument);
    }
}

TEST(DesktopSocialSettingsTest, TheShippedAssetHasASocialSection) {
    const auto settings = DesktopSdkSettings::Load(std::filesystem::path(QUENDLE_SOURCE_DIR) /
                                                   "assets/configs/DesktopSdkSettings.json");
    const auto section = settings.Section(DesktopSocialSettings::SectionName);
    // The parser accepts missing members, so an absent section would pass the parse below; this
    // check rules that out.
    EXPECT_FALSE(section.empty());
    EXPECT_NO_THROW(DesktopSocialSettings::FromJson(section));
}

}  // namespace

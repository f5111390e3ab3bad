/*
 * Checks the desktop Firebase simulator through its public calls: the dependency check, the
 * messaging token, app calls under a configured error, and the parsing of its settings. Each
 * simulator test fills a settings struct, builds the SDK on the fixture's temporary folder and
 * moves the fixture's clock past or just short of a delay. The dependency answer arrives on
 * another thread, so that test also waits in real time after the simulated delay has passed. The
 * settings tests build no SDK and feed JSON straight to the parser.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "sdk/desktop/DesktopSdkSettings.h"
#include "sdk/desktop/JsonLinesFile.h"
#include "sdk/firebase/DesktopFirebaseSdk.h"
#include "support/AsyncTestFixture.h"
#include "support/Files.h"
#include "support/TempFolder.h"

namespace {

using namespace quendle::sdk::firebase;
using quendle::sdk::desktop::DesktopSdkSettings;
using quendle::sdk::desktop::JsonLinesFile;
using quendle::tests::ReadFile;
using quendle::tests::TempFolder;

class DesktopFirebaseSdkTest : public quendle::engine::async::testing::AsyncTest {
protected:
    // Shared by the SDK instances within one test, which lets a second instance find what the
    // first one stored.
    TempFolder data;
};

TEST_F(DesktopFirebaseSdkTest, TheDependencyCheckAnswersTheConfiguredStatusFromAnotherThread) {
    for (const auto status : {DependencyStatus::Available, DependencyStatus::UnavailableMissing}) {
        SCOPED_TRACE(std::string(ToString(status)));
        DesktopFirebaseSettings settings;
        settings.dependencyStatus = status;
        settings.dependencyDelaySeconds = 0.5;
        DesktopFirebaseSdk sdk(settings, data.Path());
        // The callback runs on another thread while the test reads these flags, so they are
        // atomic.
        std::atomic<bool> answered{false};
        // Starts as true so that the later false expectation can hold only if the callback really
        // ran and stored its own result.
        std::atomic<bool> onMainThread{true};
        // Starts at a status that neither loop case configures, so an answer that never arrives
        // cannot pass for the right one.
        DependencyStatus received = DependencyStatus::UnavailableOther;
        const auto mainThread = std::this_thread::get_id();
        const auto& busy = clock->GetScheduler().Busy();
        sdk.CheckAndFixDependencies([&](DependencyStatus answer) {
            // The plain variable is written before the atomic answered flag is set. Once the test
            // has seen the flag as true, it can read received without a data race.
            received = answer;
            onMainThread = std::this_thread::get_id() == mainThread;
            answered = true;
        });
        // The delay is the scheduler's time; only then does the SDK's thread answer, busy
        // outside the loop until it has.
        clock->Advance(0.45);
        EXPECT_FALSE(busy.Any());
        // Brings the simulated time to 0.45 + 0.1 = 0.55 seconds, just past the delay of 0.5.
        clock->Advance(0.1);
        // The clock does not drive the answering thread, so the wait uses real time; the
        // five-second cap turns a hang into a failure.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (busy.Any() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(answered) << "answered by the time the check lets go of the loop";
        EXPECT_FALSE(onMainThread);
        EXPECT_EQ(received, status);
    }
}

TEST_F(DesktopFirebaseSdkTest, ACheckStillWaitingIsDroppedWhenTheSimulatorIsDestroyed) {
    DesktopFirebaseSettings settings;
    settings.dependencyDelaySeconds = 60;
    std::atomic<bool> answered{false};
    {
        DesktopFirebaseSdk sdk(settings, data.Path());
        sdk.CheckAndFixDependencies([&](DependencyStatus) { answered = true; });
        clock->Advance(1.0);
    }
    // Together with the second spent before destruction this makes 61 seconds, past the delay of
    // 60, so a check that survived would have answered by now.
    clock->Advance(60.0);
    EXPECT_FALSE(answered);
    EXPECT_FALSE(clock->GetScheduler().Busy().Any());
}

TEST_F(DesktopFirebaseSdkTest, TheTokenComesAfterItsDelayIsKeptAcrossLaunchesAndNeverRecorded) {
    DesktopFirebaseSettings settings;
    settings.tokenDelaySeconds = 0.5;
    std::string first;
    {
        DesktopFirebaseSdk sdk(settings, data.Path());
        std::vector<std::string> tokens;
        sdk.AddTokenReceivedHandler([&](const std::string& token) { tokens.push_back(token); });
        clock->Advance(0.4);
        EXPECT_TRUE(tokens.empty());
        // 0.4 + 0.2 = 0.6 seconds, past the token delay of 0.5.
        clock->Advance(0.2);
        ASSERT_EQ(tokens.size(), 1U);
        EXPECT_FALSE(tokens[0].empty());
        EXPECT_EQ(tokens[0], sdk.Token());
        first = tokens[0];

        sdk.RefreshToken();
        // One frame is enough for the refreshed token to reach the handler.
        clock->Frame();
        ASSERT_EQ(tokens.size(), 2U);
        EXPECT_NE(tokens[1], first);
        first = tokens[1];
        // Searches the raw text of the calls file, so the token would be found in whichever field
        // it was written.
        EXPECT_EQ(ReadFile(sdk.CallsFile()).find(first), std::string::npos);
    }
    // The first instance is gone and the clock has not moved since this one was built, so the
    // token must come from what was kept in the folder.
    DesktopFirebaseSdk again(settings, data.Path());
    EXPECT_EQ(again.Token(), first);
}

TEST_F(DesktopFirebaseSdkTest, WithoutTokenDeliveryNoTokenComes) {
    DesktopFirebaseSettings settings;
    settings.deliverToken = false;
    // With no delay to wait for, the two seconds below leave the disabled delivery as the reason
    // for the silence.
    settings.tokenDelaySeconds = 0;
    DesktopFirebaseSdk sdk(settings, data.Path());
    int tokens = 0;
    sdk.AddTokenReceivedHandler([&](const std::string&) { ++tokens; });
    clock->Advance(2);
    EXPECT_EQ(tokens, 0);
}

TEST_F(DesktopFirebaseSdkTest, AnAppErrorFailsTheAppCalls) {
    DesktopFirebaseSettings settings;
    settings.appErrorMessage = "no app";
    DesktopFirebaseSdk sdk(settings, data.Path());
    EXPECT_THROW(sdk.SetLogLevel(FirebaseLogLevel::Error), std::runtime_error);
    EXPECT_THROW(sdk.SetCrashlyticsCollectionEnabled(true), std::runtime_error);
    EXPECT_THROW(sdk.AddTokenReceivedHandler([](const std::string&) {}), std::runtime_error);
    // The getter does not throw under the app error, and the failed attempt to enable collection
    // has left it reporting false.
    EXPECT_FALSE(sdk.IsCrashlyticsCollectionEnabled());
}

TEST(DesktopFirebaseSettingsTest, StatusNamesDefaultsAndFaults) {
    EXPECT_EQ(DesktopFirebaseSettings::FromJson(nlohmann::ordered_json::object()).dependencyStatus,
              DependencyStatus::Available);
    EXPECT_EQ(DesktopFirebaseSettings::FromJson({{"dependencyStatus", "update_required"}})
                  .dependencyStatus,
              DependencyStatus::UnavailableUpdateRequired);
    // One fault per case: an unknown status name, a negative delay, text for a boolean, a number
    // for text, and null, which is not taken as a missing member.
    for (const char* wrong : {R"({"dependencyStatus": "gone"})",
                              R"({"dependencyDelaySeconds": -0.5})", R"({"deliverToken": "yes"})",
                              R"({"appErrorMessage": 3})", R"({"tokenDelaySeconds": null})"}) {
        SCOPED_TRACE(wrong);
        EXPECT_THROW(DesktopFirebaseSettings::FromJson(nlohmann::ordered_json::parse(wrong)),
                     std::invalid_argument);
    }
    const auto shipped = DesktopSdkSettings::Load(std::filesystem::path(QUENDLE_SOURCE_DIR) /
                                                  "assets/configs/DesktopSdkSettings.json");
    // An empty section would parse without a fault and give the defaults, so the parse below
    // proves something only if the section has content.
    EXPECT_FALSE(shipped.Section(DesktopFirebaseSettings::SectionName).empty());
    EXPECT_NO_THROW(
        DesktopFirebaseSettings::FromJson(shipped.Section(DesktopFirebaseSettings::SectionName)));
}

}  // namespace

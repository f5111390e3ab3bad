/*
 * Checks that installing the desktop SDKs into a container binds working simulators that read
 * their own settings sections and record under the device's data folder. Compose binds what the
 * simulators take from outside, the device info and the two presenters, and then installs from
 * parsed JSON. The tests resolve the SDK interfaces, make calls on them, move the fixture's clock
 * and count the lines written below the temporary folder. Other tests expect a wrong section to
 * throw before an SDK is resolved.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "engine/container/DiContainer.h"
#include "engine/device/DesktopDeviceInfo.h"
#include "sdk/ad_mediation/AutoCloseAdPresenter.h"
#include "sdk/ad_mediation/DesktopAdMediationSdk.h"
#include "sdk/analytics/IAnalyticsSdk.h"
#include "sdk/attribution/IAttributionSdk.h"
#include "sdk/consent/AutoAnswerConsentFormPresenter.h"
#include "sdk/consent/DesktopConsentSdk.h"
#include "sdk/desktop/JsonLinesFile.h"
#include "sdk/firebase/IFirebaseSdk.h"
#include "sdk/installers/DesktopSdkInstaller.h"
#include "sdk/social/ISocialSdk.h"
#include "support/AsyncTestFixture.h"
#include "support/TempFolder.h"

namespace {

using namespace quendle::sdk;
using quendle::engine::container::DiContainer;
using quendle::engine::device::DesktopDeviceInfo;
using quendle::engine::device::DesktopDeviceOptions;
using quendle::engine::device::IDeviceInfo;
using quendle::tests::TempFolder;

class DesktopSdkInstallerTest : public quendle::engine::async::testing::AsyncTest {
protected:
    // Must run before a test resolves an SDK. A wrong section makes it throw, so the fault tests
    // wrap the whole call in their expectation.
    void Compose(std::string_view settings) {
        DesktopDeviceOptions options;
        // Points the simulators at the temporary folder; the tests look for the recorded files
        // below this same path.
        options.dataFolder = data.Path();
        container.Bind<IDeviceInfo>().FromInstance(std::make_shared<DesktopDeviceInfo>(options));
        // The two automatic presenters stand in for a user, so consent forms and ads need no input
        // during a test.
        container.Bind<consent::IConsentFormPresenter>().FromInstance(
            std::make_shared<consent::AutoAnswerConsentFormPresenter>());
        container.Bind<ad_mediation::IAdPresenter>().FromInstance(
            std::make_shared<ad_mediation::AutoCloseAdPresenter>());
        container.Install<installers::DesktopSdkInstaller>(
            desktop::DesktopSdkSettings::Parse(settings));
    }

    // Members are destroyed in reverse order, so the container lets go of its objects before the
    // folder object goes. Keep the folder declared first.
    TempFolder data;
    DiContainer container;
};

TEST_F(DesktopSdkInstallerTest, TheSimulatorsKeepTheirFilesInTheDataFolder) {
    // No form and no answer delay, so the consent update further down can finish within one frame.
    Compose(R"({"consent": {"answerDelaySeconds": 0, "formRequired": false}})");
    auto attributionSdk = container.Resolve<attribution::IAttributionSdk>();
    // Resolving twice must give the same object, so callers share one simulator and its state.
    EXPECT_EQ(container.Resolve<attribution::IAttributionSdk>(), attributionSdk);
    attributionSdk->SendEvent("app_login", std::nullopt);
    container.Resolve<analytics::IAnalyticsSdk>()->LogEvent("banner_needed", {});
    // Exactly one line: the event itself is recorded, and resolving the SDK twice has added
    // nothing.
    EXPECT_EQ(desktop::JsonLinesFile(data.Path() / "sdk/attribution/events.jsonl").ReadAll().size(),
              1U);
    EXPECT_EQ(desktop::JsonLinesFile(data.Path() / "sdk/analytics/events.jsonl").ReadAll().size(),
              1U);

    auto consentSdk = container.Resolve<consent::IConsentSdk>();
    bool updated = false;
    // The flag turns true only when the callback comes without an error, so a failed update and a
    // missing answer both fail the test.
    consentSdk->Update(
        {}, [&](const std::optional<consent::FormError>& error) { updated = !error.has_value(); });
    clock->Frame();
    EXPECT_TRUE(updated);
    EXPECT_TRUE(consentSdk->CanRequestAds());  // no form required, ads allowed by default
}

TEST_F(DesktopSdkInstallerTest, TheAdMediationSimulatorFollowsItsSectionAndRecordsInTheDataFolder) {
    Compose(R"({"adMediation": {"initializationDelaySeconds": 0.2,
                                "interstitial": {"loadLatencySeconds": 0.3}}})");
    // The cast gives null if the interface is bound to another implementation, so the check below
    // also proves which class the installer chose.
    auto sdk = std::dynamic_pointer_cast<ad_mediation::DesktopAdMediationSdk>(
        container.Resolve<ad_mediation::IAdMediationSdk>());
    ASSERT_NE(sdk, nullptr);
    EXPECT_EQ(container.Resolve<ad_mediation::IAdMediationSdk>(), sdk);
    bool initialized = false;
    sdk->Callbacks().Sdk.OnSdkInitializedEvent.Subscribe(
        [&](const ad_mediation::SdkConfiguration&) { initialized = true; });
    sdk->InitializeSdk();
    // 0.25 seconds is past the configured initialization delay of 0.2.
    clock->Advance(0.25);
    // Has to come before the flag is read: the flag is a plain bool set by a callback, and the
    // passing of simulated time alone does not promise that the callback has run.
    sdk->WaitForCallbacks();
    EXPECT_TRUE(initialized);
    sdk->LoadInterstitial("inter");
    // 0.35 seconds is past the configured load latency of 0.3.
    clock->Advance(0.35);
    EXPECT_TRUE(sdk->IsInterstitialReady("inter"));
    // The test has made one initialize call and one load call by now, and the file must hold
    // exactly two lines.
    EXPECT_EQ(desktop::JsonLinesFile(data.Path() / "sdk/ad_mediation/calls.jsonl").ReadAll().size(),
              2U);
}

TEST_F(DesktopSdkInstallerTest, AWrongAdMediationSectionIsAFaultAtInstall) {
    // A rate of 2 is out of range, and the fault must show while composing, not at the first ad
    // load.
    EXPECT_THROW(Compose(R"({"adMediation": {"interstitial": {"fillRate": 2}}})"),
                 std::invalid_argument);
}

TEST_F(DesktopSdkInstallerTest, AWrongConsentSectionIsAFaultAtInstall) {
    EXPECT_THROW(Compose(R"({"consent": {"informationUpdate": "sometimes"}})"),
                 std::invalid_argument);
}

}  // namespace

namespace {

TEST_F(DesktopSdkInstallerTest, TheSocialAndFirebaseSimulatorsFollowTheirSections) {
    Compose(R"({"social": {"initialization": "already"},
                "firebase": {"dependencyStatus": "missing", "dependencyDelaySeconds": 0}})");
    auto socialSdk = container.Resolve<social::ISocialSdk>();
    EXPECT_EQ(container.Resolve<social::ISocialSdk>(), socialSdk);
    // True without a call to Init, because the section says the SDK is already initialized.
    EXPECT_TRUE(socialSdk->IsInitialized());
    socialSdk->ActivateApp();
    EXPECT_EQ(desktop::JsonLinesFile(data.Path() / "sdk/social/calls.jsonl").ReadAll().size(), 1U);

    auto firebaseSdk = container.Resolve<firebase::IFirebaseSdk>();
    EXPECT_EQ(container.Resolve<firebase::IFirebaseSdk>(), firebaseSdk);
    // -1 means no answer yet, which relies on the status values not being negative. It is atomic
    // because the callback may run on another thread while the loop below reads it.
    std::atomic<int> status{-1};
    firebaseSdk->CheckAndFixDependencies(
        [&](firebase::DependencyStatus answer) { status = static_cast<int>(answer); });
    clock->Frame();  // the delay of 0 ends in the next frame
    // The answer is awaited in real time, as the clock does not drive the answering thread; after
    // five seconds the loop gives up and the comparison fails on -1.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (status < 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(status, static_cast<int>(firebase::DependencyStatus::UnavailableMissing));
}

TEST_F(DesktopSdkInstallerTest, AWrongSocialOrFirebaseSectionIsAFaultAtInstall) {
    for (const char* wrong : {R"({"social": {"initialization": "sometimes"}})",
                              R"({"firebase": {"dependencyStatus": 4}})"}) {
        SCOPED_TRACE(wrong);
        // A new container for each case keeps a failed install from touching the next one. It has
        // no device info or presenters bound, so the fault must show without them.
        DiContainer fresh;
        EXPECT_THROW(fresh.Install<installers::DesktopSdkInstaller>(
                         desktop::DesktopSdkSettings::Parse(wrong)),
                     std::invalid_argument);
    }
}

}  // namespace

/*
 * Runs the advertising module on a desktop simulator under a test's control. `Start` wraps the
 * simulator in a recorder, binds it and the fakes into a container, resolves the ads service and
 * subscribes to display reports. Calls go from the module through the recorder to the simulator,
 * which hands ads to a manual presenter where the test plays the player; answers come back through
 * the simulator's callbacks as frames are stepped. Simulation and installer values are set before
 * `Start`, and time afterwards moves through `Step`.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/container/DiContainer.h"
#include "modules/ads_mediation/installers/ApplovinAdsServiceInstaller.h"
#include "modules/ads_service/AdsInitializingService.h"
#include "modules/ads_service/IAdsAdditionalInfoReceiver.h"
#include "modules/ads_service/IAdsService.h"
#include "modules/consent/IConsentService.h"
#include "sdk/ad_mediation/DesktopAdMediationSdk.h"
#include "sdk/ad_mediation/IAdPresenter.h"
#include "sdk/attribution/IAttributionSdk.h"
#include "support/AdsFakes.h"
#include "support/AsyncTestFixture.h"
#include "support/FakeDevice.h"
#include "support/TempFolder.h"

namespace quendle::modules::ads_mediation::testing {

/// A presenter the test plays the player for: it keeps what is shown and closes, rewards and
/// clicks when told.
class ManualAdPresenter final : public sdk::ad_mediation::IAdPresenter {
public:
    void ShowFullscreen(const sdk::ad_mediation::PresentedAd& ad,
                        FullscreenEvents events) override {
        // The list only grows, so `shown[0]` stays the first ad of the test even after it is
        // closed.
        shown.push_back(ad);
        // Holding the events is what makes the ad count as showing; they stay until `Close` takes
        // them.
        _events = std::move(events);
    }
    void ShowBanner(const sdk::ad_mediation::PresentedBanner& banner,
                    std::function<void()> onClicked) override {
        // The parameter hides the member of the same name, hence `this->`.
        this->banner = banner;
        _onBannerClicked = std::move(onClicked);
        // Counts each show and is not lowered by `HideBanner`, so a banner shown, hidden and shown
        // again gives 2.
        ++bannerShows;
    }
    void HideBanner() override { banner.reset(); }

    bool IsShowing() const { return _events.has_value(); }
    void GrantReward() {
        // ASSERT_TRUE returns from this method only: the failure is recorded, but the calling test
        // goes on. The callback itself is checked too, because calling an empty std::function
        // would throw.
        ASSERT_TRUE(_events && _events->onRewardGranted);
        // The events are kept, so the ad is still showing after the reward and has to be closed
        // separately.
        _events->onRewardGranted();
    }
    void Click() {
        ASSERT_TRUE(_events);
        _events->onClicked();
    }
    void Close() {
        ASSERT_TRUE(_events);
        // The events are moved out and the member cleared before the callback runs. `IsShowing` is
        // then already false inside `onClosed`, and a new ad shown from that callback keeps its
        // own events instead of having them wiped by a later reset.
        auto events = std::move(*_events);
        _events.reset();
        events.onClosed();
    }

    std::vector<sdk::ad_mediation::PresentedAd> shown;
    std::optional<sdk::ad_mediation::PresentedBanner> banner;
    int bannerShows = 0;

private:
    std::optional<FullscreenEvents> _events;
    std::function<void()> _onBannerClicked;
};

/// The mediation SDK with every call noted (name, first argument, game time) on its way to the
/// simulator.
class RecordingSdk final : public sdk::ad_mediation::IAdMediationSdk {
public:
    struct Call {
        std::string name;
        std::string argument;
        double gameTime;
    };

    explicit RecordingSdk(std::shared_ptr<sdk::ad_mediation::IAdMediationSdk> inner)
        : _inner(std::move(inner)) {}

    void SetHasUserConsent(bool value) override {
        Note("SetHasUserConsent", value ? "true" : "false");
        _inner->SetHasUserConsent(value);
    }
    void SetSdkKey(const std::string& key) override {
        Note("SetSdkKey", key);
        _inner->SetSdkKey(key);
    }
    void SetUserId(const std::string& id) override {
        Note("SetUserId", id);
        _inner->SetUserId(id);
    }
    void SetIsAgeRestrictedUser(bool value) override {
        Note("SetIsAgeRestrictedUser", value ? "true" : "false");
        _inner->SetIsAgeRestrictedUser(value);
    }
    void InitializeSdk() override {
        Note("InitializeSdk", "");
        _inner->InitializeSdk();
    }
    void CreateBanner(const std::string& unit,
                      sdk::ad_mediation::AdViewPosition position) override {
        // Unit and position share one argument, such as "banner-android@BottomCenter". Any
        // position other than TopCenter is noted as BottomCenter.
        Note("CreateBanner",
             unit + (position == sdk::ad_mediation::AdViewPosition::TopCenter ? "@TopCenter"
                                                                              : "@BottomCenter"));
        _inner->CreateBanner(unit, position);
    }
    void SetBannerExtraParameter(const std::string& unit, const std::string& key,
                                 const std::string& value) override {
        // Written as unit:key=value, for example "banner-android:adaptive_banner=true".
        Note("SetBannerExtraParameter", unit + ":" + key + "=" + value);
        _inner->SetBannerExtraParameter(unit, key, value);
    }
    void ShowBanner(const std::string& unit) override {
        Note("ShowBanner", unit);
        _inner->ShowBanner(unit);
    }
    void HideBanner(const std::string& unit) override {
        Note("HideBanner", unit);
        _inner->HideBanner(unit);
    }
    void LoadInterstitial(const std::string& unit) override {
        Note("LoadInterstitial", unit);
        _inner->LoadInterstitial(unit);
    }
    bool IsInterstitialReady(const std::string& unit) override {
        // Readiness queries are passed on without a note, so however often the module asks, the
        // call lists the tests compare stay the same.
        return _inner->IsInterstitialReady(unit);
    }
    void ShowInterstitial(const std::string& unit, const std::optional<std::string>& placement,
                          const std::optional<std::string>& customData) override {
        // Only the unit is noted; placement and custom data are forwarded but cannot be read back
        // from `calls`.
        Note("ShowInterstitial", unit);
        _inner->ShowInterstitial(unit, placement, customData);
    }
    void LoadRewardedAd(const std::string& unit) override {
        Note("LoadRewardedAd", unit);
        _inner->LoadRewardedAd(unit);
    }
    bool IsRewardedAdReady(const std::string& unit) override {
        return _inner->IsRewardedAdReady(unit);
    }
    void ShowRewardedAd(const std::string& unit, const std::optional<std::string>& placement,
                        const std::optional<std::string>& customData) override {
        Note("ShowRewardedAd", unit);
        _inner->ShowRewardedAd(unit, placement, customData);
    }
    // Hands out the inner SDK's own callbacks object, so listeners attach directly to the
    // simulator and its events do not pass through this recorder.
    sdk::ad_mediation::AdMediationCallbacks& Callbacks() override { return _inner->Callbacks(); }

    std::vector<Call> calls;

    // Returns copies in the order the calls were made, or an empty list if there were none.
    // Indexing the result with [0] therefore requires that the call has happened.
    std::vector<Call> Named(const std::string& name) const {
        std::vector<Call> found;
        for (const Call& call : calls) {
            if (call.name == name) {
                found.push_back(call);
            }
        }
        return found;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Call& call : calls) {
            names.push_back(call.name);
        }
        return names;
    }

private:
    void Note(std::string name, std::string argument) {
        // Each method notes the call before forwarding it, so the order holds even if the inner
        // SDK reacts with further calls. The time comes from the current scheduler, which must
        // exist whenever the SDK is called.
        calls.push_back(Call{std::move(name), std::move(argument),
                             engine::async::Scheduler::Current().Clock().GameTime()});
    }

    std::shared_ptr<sdk::ad_mediation::IAdMediationSdk> _inner;
};

// Answers both the query and the form with the public `status` field, which a test sets before
// `Start` to choose the consent the module finds.
class FakeConsentService final : public consent::IConsentService {
public:
    consent::ConsentStatus ConsentStatus() const override { return status; }
    engine::async::Task<consent::ConsentStatus> TryShow(bool,
                                                        engine::async::CancellationToken) override {
        // Never suspends by itself and ignores both arguments; the result is whatever `status`
        // holds when this line runs.
        co_return status;
    }
    void Reset() override {}

    consent::ConsentStatus status = consent::ConsentStatus::GatheredRequestAdsAllowed;
};

class FakeAttributionSdk final : public sdk::attribution::IAttributionSdk {
public:
    // The listener is dropped, so no conversion data ever arrives from this fake.
    void Init(const std::optional<std::string>&, const std::optional<std::string>&,
              sdk::attribution::IAttributionConversionListener*) override {}
    void Start() override {}
    void SendEvent(std::string_view,
                   const std::optional<sdk::attribution::AttributionEventValues>&) override {}
    // A fixed id that a test can look for as the argument of the SDK's `SetUserId` call.
    std::string GetAttributionId() override { return "af-device-0001"; }
    void SetIsDebug(bool) override {}
    void Log(std::string_view, std::string_view) override {}
};

/// One displayed report of the module's event hub.
struct Attempt {
    ads_service::AdElementType type;
    bool success;
    std::string placement;
    std::string network;
    std::string levelId;
};

/// The advertising module as the application composes it, on the desktop simulator, with fakes
/// for the analytics, consent, session and device services. Frames are stepped one by one,
/// each followed by a wait for the simulator's callback thread, so a callback raised during a
/// frame is always handled at the start of the next one.
class AdsHarness : public engine::async::testing::AsyncTest {
protected:
    AdsHarness() {
        // This delay and the load latency below are ten default frames of 0.05 s each, so tests
        // can add them up: ready after about 0.5 s, loaded after about 1 s.
        simulation.initializationDelaySeconds = 0.5;
        for (auto* format : {&simulation.interstitial, &simulation.rewarded, &simulation.banner}) {
            format->loadLatencySeconds = 0.5;
            // Every load is filled by default; a test that wants an element to stay empty lowers
            // this before `Start`.
            format->fillRate = 1.0;
        }
        // Each format has a single ad with its own network name and revenue, so a report shows
        // which format it came from.
        simulation.interstitial.ads = {{"InterNetwork", 0.0125}};
        simulation.rewarded.ads = {{"VideoNetwork", 0.02}};
        simulation.banner.ads = {{"BannerNetwork", 0.001}};
        simulation.rewardCountdownSeconds = 3.0;
        installer.settings->sdkKey = "test-sdk-key";
        // The units differ by format and by platform, so a recorded argument such as "video-ios"
        // identifies both.
        installer.interstitialSettings->elementID = PlatformID("inter-android", "inter-ios");
        installer.rewardedSettings->elementID = PlatformID("video-android", "video-ios");
        installer.bannerSettings->elementID = PlatformID("banner-android", "banner-ios");
        installer.bannerSettings->bannerPosition = BannerPosition::Bottom;
    }

    void TearDown() override {
        // The container is disposed while the simulator still exists, so the module can still
        // reach the SDK as it shuts down. Only then are the last callbacks awaited and drained and
        // the SDK objects released.
        container.Dispose();
        ads.reset();
        // Null when the test never called `Start`.
        if (simulator) {
            simulator->WaitForCallbacks();
        }
        clock->Frame();  // hand-overs still queued find everything disposed
        sdk.reset();
        simulator.reset();
        // The base goes last, since the frame above still runs on the clock it supplies.
        AsyncTest::TearDown();
    }

    /// Builds the module and starts it as the start-up sequence does.
    void Start() {
        // The lambda captures the fixture, so it reads `sdkNetworkUp` whenever the simulator asks;
        // a test can cut or restore the network in the middle of a run.
        simulator = std::make_shared<sdk::ad_mediation::DesktopAdMediationSdk>(
            simulation, data.Path(), presenter, [this] { return sdkNetworkUp; });
        sdk = std::make_shared<RecordingSdk>(simulator);
        using namespace ads_service::testing;
        container.Bind<logger::ILogger>().FromInstance(
            std::make_shared<tests::RecordingLogger>(logger::LogLevel::None));
        // One object is bound to both analytics interfaces, so events sent through either end up
        // in the same record.
        container.Bind<analytics::IAnalyticsService>().FromInstance(analytics);
        container.Bind<analytics::IAdsAnalyticsTracker>().FromInstance(analytics);
        container.Bind<consent::IConsentService>().FromInstance(consentService);
        container.Bind<modules::ads_service::IAdsEventsProvider>().FromInstance(eventsProvider);
        container.Bind<utils::session_tracker::ISessionService>().FromInstance(sessions);
        container.Bind<utils::application_events::IApplicationEventsListenerCollector>()
            .FromInstance(collector);
        container.Bind<engine::device::IDeviceInfo>().FromInstance(device);
        // The module gets the recorder, not the simulator itself; otherwise its calls would reach
        // the simulator without being noted.
        container.Bind<sdk::ad_mediation::IAdMediationSdk>().FromInstance(sdk);
        container.Bind<sdk::attribution::IAttributionSdk>().FromInstance(
            std::make_shared<FakeAttributionSdk>());
        container.Install(installer);
        ads = container.Resolve<ads_service::IAdsService>();
        // Subscribed before `Init` so that no display report can be missed. The values are copied
        // into `attempts`, which makes them readable after the reported info is gone.
        container.Resolve<ads_service::IAdsAdditionalInfoReceiver>()
            ->AdElementDisplayed()
            .Subscribe(
                [this](ads_service::AdElementType type, const ads_service::AdsShowTryInfo& info) {
                    attempts.push_back(Attempt{type, info.IsSuccess(), info.Placement(),
                                               info.Network(), info.LevelId()});
                });
        container.Resolve<ads_service::AdsInitializingService>()->Init();
    }

    /// Runs frames of `dt` for `seconds`, waiting for the callback thread after each.
    void Step(double seconds, double dt = 0.05) {
        // The small slack absorbs rounding: if the frames summed to a hair less than the target,
        // the loop would otherwise run one frame too many. `Step(0.1)` runs two frames of 0.05 s
        // and `Step(1.2)` twenty-four; a time that is no multiple of `dt` is rounded up to a whole
        // frame.
        const double end = clock->Clock().RealTime() + seconds - 1e-9;
        while (clock->Clock().RealTime() < end) {
            clock->Frame(dt);
            // Waiting here makes the callback thread's timing irrelevant to the test: what it
            // raised in this frame is queued before the next frame begins.
            simulator->WaitForCallbacks();
        }
    }
    /// Until the SDK has initialised and every element has loaded.
    void StartAndLoad() {
        Start();
        // Initialisation and loading take 0.5 s each; the remaining 0.2 s are four frames for
        // handing the callbacks over.
        Step(1.2);
    }

    // Declared first, so the folder exists before the device below takes its path and outlives the
    // other members of this fixture.
    quendle::tests::TempFolder data;
    sdk::ad_mediation::DesktopAdMediationSettings simulation;
    installers::ApplovinAdsServiceInstaller installer;
    std::shared_ptr<ManualAdPresenter> presenter = std::make_shared<ManualAdPresenter>();
    /// Whether the simulated ad networks can be reached (the device's own reachability is
    /// `device->online`; the two are set apart to drive the SDK's answers and the elements'
    /// connectivity waits separately).
    bool sdkNetworkUp = true;
    std::shared_ptr<tests::FakeDevice> device = std::make_shared<tests::FakeDevice>(data.Path());
    std::shared_ptr<ads_service::testing::RecordingAnalytics> analytics =
        std::make_shared<ads_service::testing::RecordingAnalytics>();
    std::shared_ptr<FakeConsentService> consentService = std::make_shared<FakeConsentService>();
    std::shared_ptr<ads_service::testing::FakeAdsEventsProvider> eventsProvider =
        std::make_shared<ads_service::testing::FakeAdsEventsProvider>();
    std::shared_ptr<ads_service::testing::FakeSessionService> sessions =
        std::make_shared<ads_service::testing::FakeSessionService>();
    std::shared_ptr<ads_service::testing::FakeListenerCollector> collector =
        std::make_shared<ads_service::testing::FakeListenerCollector>();
    // Null until `Start`, as are `sdk` and `ads`; `Step` uses it without a check, so `Start` has
    // to come first.
    std::shared_ptr<sdk::ad_mediation::DesktopAdMediationSdk> simulator;
    std::shared_ptr<RecordingSdk> sdk;
    engine::container::DiContainer container;
    std::shared_ptr<ads_service::IAdsService> ads;
    std::vector<Attempt> attempts;
};

}  // namespace quendle::modules::ads_mediation::testing

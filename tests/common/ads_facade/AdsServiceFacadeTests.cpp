/*
 * Tests a facade that passes ad requests to a service but holds back an interstitial until a
 * configured timeout has gone by since the last one it passed on. The fixture joins the facade to
 * a fake service, a fake configuration and a clock moved by hand. RequestAt sets that clock, sends
 * one interstitial and reads from the fake's record whether it got through. The facade needs its
 * Init before an interstitial, and the fixture sees to that. The last two tests work without the
 * fixture, on the order of calls and on the container bindings.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bootstrap/abstractions/IBootstrapInitialize.h"
#include "common/ads_facade/AdsEventProviderBootstrap.h"
#include "common/ads_facade/AdsServiceFacade.h"
#include "common/ads_facade/installers/AdsServiceFacadeInstaller.h"
#include "engine/container/DiContainer.h"
#include "engine/prefs/PreferenceStore.h"
#include "support/TempFolder.h"

namespace quendle::common::ads_facade {
namespace {

using namespace std::chrono_literals;
using modules::ads_service::AdsElementsCompareConfig;
using modules::ads_service::AdsShowPayload;
using Clock = std::chrono::system_clock;
using Configs = modules::remote_segmentation::RemoteData<config_service::RemoteConfigs>;

class FakeConfigsService final : public AdsServiceFacade::ConfigsService {
public:
    // Null stands for a configuration that has not arrived, which is the state in which the
    // facade's Init must throw.
    const Configs* GetConfig() const override { return initialized ? &config : nullptr; }

    Configs config;
    bool initialized = true;
};

/// The ads service behind the facade: counts the requests and answers as told.
class FakeAdsService final : public modules::ads_service::IAdsService {
public:
    bool BannerReady() const override { return true; }
    bool RewardedReady() const override { return false; }
    bool InterReady() const override { return interResult; }
    void Init() override { ++inits; }
    void SetAdvertisingSelectionConfig(AdsElementsCompareConfig config) override {
        selection = config.SelectActiveAds();
    }
    engine::async::Task<bool> ShowRewardedVideoAsync(AdsShowPayload) override {
        ++rewardedShows;
        co_return true;
    }
    // The placement is recorded before the failure or the answer, so a show that throws or finds
    // no ad still counts as passed on. As this is a coroutine, the exception ends up in the
    // returned task and not at the call.
    engine::async::Task<bool> ShowInterstitialAsync(AdsShowPayload payload) override {
        interShows.push_back(payload.Placement());
        if (fail) {
            throw std::runtime_error("the SDK failed");
        }
        co_return interResult;
    }
    void ShowBanner() override { ++bannerShows; }
    void HideBanner() override { ++bannerHides; }

    std::vector<std::string> interShows;
    bool interResult = true;
    bool fail = false;
    int rewardedShows = 0;
    int bannerShows = 0;
    int bannerHides = 0;
    int inits = 0;
    bool selection = false;
};

class AdsServiceFacadeTest : public ::testing::Test {
protected:
    // The timeout is set before Init, and tests that need another value overwrite it afterwards.
    void SetUp() override {
        SetTimeout(30);
        facade.Init();
    }

    // Changes the configuration object that the facade already shares, so the new value counts
    // from the next request without another Init.
    void SetTimeout(int seconds) {
        configs->config.data.configs.applovinAds._inter_ads_timeout.default_value = seconds;
    }
    /// One interstitial request at `secondsAfterStart`; whether it was passed on to the service.
    bool RequestAt(double secondsAfterStart) {
        // A count of seconds in double does not convert implicitly to the clock's duration, hence
        // the cast; it keeps fractions such as the half second in 29.5.
        now = start + std::chrono::duration_cast<Clock::duration>(
                          std::chrono::duration<double>(secondsAfterStart));
        const std::size_t before = ads->interShows.size();
        auto show = facade.ShowInterstitialAsync(AdsShowPayload("AfterWinScreen", "4"));
        // Neither the fake nor the facade waits for anything here, so the task has ended when the
        // call returns.
        EXPECT_TRUE(show.IsCompleted());
        const bool passed = ads->interShows.size() > before;
        if (!passed) {
            // A request held back is no error: its task completes with false.
            EXPECT_FALSE(show.GetResult());
        }
        return passed;
    }

    // The facade is declared last because it is built from the members above it, and it is
    // destroyed before them. Its clock lambda captures the fixture and reads the current value of
    // now at each call, so assigning now is enough to move time.
    std::shared_ptr<FakeAdsService> ads = std::make_shared<FakeAdsService>();
    std::shared_ptr<FakeConfigsService> configs = std::make_shared<FakeConfigsService>();
    const Clock::time_point start = Clock::time_point(std::chrono::seconds(1'700'000'000));
    Clock::time_point now = start;
    AdsServiceFacade facade{ads, configs, [this] { return now; }};
};

struct CooldownCase {
    const char* name;
    int timeout;
    double second;  // seconds after the first request
    bool passes;
};

class CooldownTest : public AdsServiceFacadeTest,
                     public ::testing::WithParamInterface<CooldownCase> {};

// The case's timeout replaces the 30 s from SetUp before the first request is made.
TEST_P(CooldownTest, ASecondRequestPassesOnceTheTimeoutHasGoneBy) {
    SetTimeout(GetParam().timeout);
    EXPECT_TRUE(RequestAt(0.0));  // the first request always passes
    EXPECT_EQ(RequestAt(GetParam().second), GetParam().passes);
}

// The limit is inclusive: with a timeout of 30, 29.5 s is held back and 30.0 s passes. A timeout
// of 0 lets even a second request at the same instant through.
INSTANTIATE_TEST_SUITE_P(Timeouts, CooldownTest,
                         ::testing::Values(CooldownCase{"JustBefore", 30, 29.5, false},
                                           CooldownCase{"Exactly", 30, 30.0, true},
                                           CooldownCase{"Later", 30, 95.0, true},
                                           CooldownCase{"ZeroAtOnce", 0, 0.0, true},
                                           CooldownCase{"ZeroSoon", 0, 0.1, true}),
                         [](const auto& info) { return info.param.name; });

// With nothing passed on before, there is no cooldown to wait for. The second request, 999 s
// later, is far short of 1,000,000 s and is held back.
TEST_F(AdsServiceFacadeTest, TheFirstRequestPassesWhateverTheTimeout) {
    SetTimeout(1'000'000);
    EXPECT_TRUE(RequestAt(0.0));
    EXPECT_FALSE(RequestAt(999.0));
}

// Had the request at 20 s restarted the cooldown, the one at 30 s would have had to wait until 50
// s. The one at 30 s does restart it, so 59 s is one second early and 60 s passes.
TEST_F(AdsServiceFacadeTest, ARequestThatFoundNoAdStillRestartsTheCooldownButOneHeldBackDoesNot) {
    ads->interResult = false;
    EXPECT_TRUE(RequestAt(0.0));    // passed on, nothing shown: the cooldown starts anyway
    EXPECT_FALSE(RequestAt(20.0));  // held back: does not restart it
    EXPECT_TRUE(RequestAt(30.0));
    EXPECT_FALSE(RequestAt(59.0));
    EXPECT_TRUE(RequestAt(60.0));
}

TEST_F(AdsServiceFacadeTest, AFailingShowReachesTheCallerAndLeavesTheCooldownAsItWas) {
    EXPECT_TRUE(RequestAt(0.0));
    ads->fail = true;
    now = start + 40s;
    auto show = facade.ShowInterstitialAsync(AdsShowPayload("AfterWinScreen", "4"));
    ASSERT_TRUE(show.IsFaulted());
    EXPECT_THROW(show.GetResult(), std::runtime_error);
    ads->fail = false;
    // If the failure at 40 s had restarted the cooldown, nothing would pass before 70 s.
    EXPECT_TRUE(RequestAt(41.0));  // measured from 0 s, not from the failed attempt
}

TEST_F(AdsServiceFacadeTest, TheTimeoutIsReadFromTheLiveConfigurationAtEveryRequest) {
    EXPECT_TRUE(RequestAt(0.0));
    SetTimeout(10);  // a later fetch changed it
    // Only 10 s have gone by, so this passes under the new timeout and would be held back under
    // the old one of 30 s.
    EXPECT_TRUE(RequestAt(10.0));
}

// The interstitial at 0 s starts a cooldown and the clock then stands still, so all the calls
// below fall inside it.
TEST_F(AdsServiceFacadeTest, RewardedAndBannerRequestsAreForwardedAndNeverHeldBack) {
    EXPECT_TRUE(RequestAt(0.0));
    for (int i = 0; i < 3; ++i) {
        auto rewarded = facade.ShowRewardedVideoAsync(AdsShowPayload("shop", "4"));
        EXPECT_TRUE(rewarded.GetResult());
    }
    facade.ShowBanner();
    facade.HideBanner();
    facade.SetAdvertisingSelectionConfig(AdsElementsCompareConfig(true, false, false));
    EXPECT_EQ(ads->rewardedShows, 3);
    EXPECT_EQ(ads->bannerShows, 1);
    EXPECT_EQ(ads->bannerHides, 1);
    EXPECT_TRUE(ads->selection);
    EXPECT_TRUE(facade.BannerReady());
    EXPECT_FALSE(facade.RewardedReady());
    EXPECT_EQ(ads->inits, 0);  // the facade's Init does not start the service
}

// The two faults arrive differently: Init throws at the call, while the show returns a task that
// carries the exception. The show is faulted because Init did not succeed.
TEST(AdsServiceFacadeOrderTest, InitNeedsTheConfigurationAndAShowBeforeInitIsAFault) {
    auto configs = std::make_shared<FakeConfigsService>();
    configs->initialized = false;
    AdsServiceFacade facade(std::make_shared<FakeAdsService>(), configs);
    EXPECT_THROW(facade.Init(), std::logic_error);
    auto show = facade.ShowInterstitialAsync(AdsShowPayload("AfterWinScreen", "4"));
    ASSERT_TRUE(show.IsFaulted());
    EXPECT_THROW(show.GetResult(), std::logic_error);
}

// The installer is given the ads service, the configuration and the preference store, which are
// bound before anything is resolved.
TEST(AdsServiceFacadeInstallerTest, BindsTheFacadeAndTheFlagOnceEach) {
    engine::container::DiContainer container;
    container.Bind<modules::ads_service::IAdsService>().FromInstance(
        std::make_shared<FakeAdsService>());
    container.Bind<AdsServiceFacade::ConfigsService>().FromInstance(
        std::make_shared<FakeConfigsService>());
    quendle::tests::TempFolder folder;
    container.Bind<engine::prefs::IPreferenceStore>().FromInstance(
        std::make_shared<engine::prefs::PreferenceStore>(folder.Path() / "prefs"));
    container.Install<installers::AdsServiceFacadeInstaller>();
    auto facade = container.Resolve<IAdsServiceFacade>();
    EXPECT_EQ(container.Resolve<IAdsServiceFacade>(), facade);
    auto provider = container.Resolve<modules::ads_service::IAdsEventsProvider>();
    const auto initializers = container.ResolveAll<bootstrap::abstractions::IBootstrapInitialize>();
    ASSERT_EQ(initializers.size(), 1U);
    // The events provider and the start-up step must be one object; with two, the flag read at
    // start-up would never reach those who ask the provider. The pointers have different interface
    // types, so both are cast to the concrete class to compare them.
    EXPECT_EQ(dynamic_cast<AdsEventProviderBootstrap*>(initializers[0].get()),
              dynamic_cast<AdsEventProviderBootstrap*>(provider.get()));
}

}  // namespace
}  // namespace quendle::common::ads_facade

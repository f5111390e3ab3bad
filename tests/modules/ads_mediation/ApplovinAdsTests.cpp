/*
 * Exercises the advertising module end to end on the harness: start-up order, loading with
 * back-off, banner, interstitial and rewarded shows, and revenue reports. A test sets its
 * simulation and installer values, calls `Start` or `StartAndLoad`, steps frames and lets the
 * presenter reward or close the ad. Outcomes are read from the SDK calls with their game times,
 * the analytics events, the display attempts and the presenter. Times are simulated seconds in
 * frames of 0.05 s, so while the device is online a failed load is repeated after its latency, one
 * frame and the back-off.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "AdsHarness.h"
#include "engine/async/Task.h"
#include "engine/type_name/EnumName.h"
#include "modules/ads_service/IAdsAdditionalInfoReceiver.h"
#include "modules/analytics/DecimalNumber.h"

namespace quendle::modules::ads_mediation {
namespace {

using ads_service::AdElementType;
using ads_service::AdsShowPayload;
using ads_service::AdsShowTryInfo;
using analytics::AnalyticsParameters;
using analytics::AnalyticsType;
using analytics::DecimalNumber;
using consent::ConsentStatus;
using testing::AdsHarness;

class ApplovinAdsTest : public AdsHarness {};

// --- start-up ----------------------------------------------------------------------------------

struct ConsentCase {
    ConsentStatus status;
    const char* consentPassed;  // null: none
};

// Takes the harness as its fixture and the consent case as its parameter, so each status runs
// against a freshly built module.
class ConsentHandOverTest : public ApplovinAdsTest,
                            public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(ConsentHandOverTest, OnlyAGatheredAnswerReachesTheSdkBeforeItStarts) {
    consentService->status = GetParam().status;
    Start();
    std::vector<std::string> expected;
    if (GetParam().consentPassed != nullptr) {
        expected.emplace_back("SetHasUserConsent");
        // Consent has to be the very first call, ahead of the key and the initialisation.
        EXPECT_EQ(sdk->calls[0].argument, GetParam().consentPassed);
    }
    // These four calls are expected for every status. Since the whole list is compared, a case
    // with a null `consentPassed` also proves that `SetHasUserConsent` was not called at all.
    for (const char* name : {"SetSdkKey", "SetUserId", "SetIsAgeRestrictedUser", "InitializeSdk"}) {
        expected.emplace_back(name);
    }
    EXPECT_EQ(sdk->Names(), expected);
}

// The test names come from the enum's value names, which have to be unique and usable as
// identifiers for GoogleTest to accept them.
INSTANTIATE_TEST_SUITE_P(
    Statuses, ConsentHandOverTest,
    ::testing::Values(ConsentCase{ConsentStatus::GatheredRequestAdsAllowed, "true"},
                      ConsentCase{ConsentStatus::GatheredRequestAdsForbidden, "false"},
                      ConsentCase{ConsentStatus::NotInitialized, nullptr},
                      ConsentCase{ConsentStatus::Canceled, nullptr},
                      ConsentCase{ConsentStatus::Error, nullptr}),
    [](const auto& info) { return std::string(engine::type_name::EnumName(info.param.status)); });

TEST_F(ApplovinAdsTest, TheSdkStartsWithItsKeyAndTheAttributionIdThenTheElementsLoadOnceItIsReady) {
    Start();
    EXPECT_EQ(sdk->Named("SetSdkKey")[0].argument, "test-sdk-key");
    EXPECT_EQ(sdk->Named("SetUserId")[0].argument, "af-device-0001");
    EXPECT_EQ(sdk->Named("SetIsAgeRestrictedUser")[0].argument, "false");
    // With the 0.5 s initialisation delay no frame has run yet, so a load seen here would have
    // been sent too early.
    EXPECT_TRUE(sdk->Named("LoadInterstitial").empty());  // not before the SDK is ready

    // Covers the 0.5 s initialisation and two more frames for handing the callback over, but not
    // yet the 0.5 s a load takes.
    Step(0.6);
    EXPECT_EQ(simulator->IsInitialized(), true);
    const std::vector<std::string> names = sdk->Names();
    // Skips the five start-up calls: consent, key, user id, age flag and initialisation. The
    // offset relies on the harness's default consent status, which does get passed on; without the
    // consent call it would be 4.
    const std::vector<std::string> afterInit(names.begin() + 5, names.end());
    EXPECT_EQ(afterInit, (std::vector<std::string>{"LoadInterstitial", "LoadRewardedAd",
                                                   "CreateBanner", "SetBannerExtraParameter"}));
    EXPECT_EQ(sdk->Named("LoadInterstitial")[0].argument, "inter-android");
    EXPECT_EQ(sdk->Named("CreateBanner")[0].argument, "banner-android@BottomCenter");
    EXPECT_EQ(sdk->Named("SetBannerExtraParameter")[0].argument,
              "banner-android:adaptive_banner=true");

    // The loads began shortly after 0.5 s and take another 0.5 s, so by 1.2 s in total all three
    // have been answered.
    Step(0.6);
    EXPECT_TRUE(ads->InterReady());
    EXPECT_TRUE(ads->RewardedReady());
    EXPECT_TRUE(ads->BannerReady());
    EXPECT_EQ(analytics->Named("ad_interstitial_cashed")[0].parameters,
              (AnalyticsParameters{{"network", "InterNetwork"}}));
    EXPECT_EQ(analytics->Named("ad_rewarded_cashed")[0].parameters,
              (AnalyticsParameters{{"network", "VideoNetwork"}}));
}

TEST_F(ApplovinAdsTest, OnIosTheElementsUseTheirIosUnitsAndATopBannerStandsAtTheTopCentre) {
    // Platform and banner position are set before `Start`, because the units and the position go
    // out with the first load calls.
    device->platformName = "IPhonePlayer";
    installer.bannerSettings->bannerPosition = BannerPosition::Top;
    StartAndLoad();
    EXPECT_EQ(sdk->Named("LoadInterstitial")[0].argument, "inter-ios");
    EXPECT_EQ(sdk->Named("LoadRewardedAd")[0].argument, "video-ios");
    EXPECT_EQ(sdk->Named("CreateBanner")[0].argument, "banner-ios@TopCenter");
    EXPECT_TRUE(ads->InterReady());
}

// --- loading ----------------------------------------------------------------------------------

TEST_F(ApplovinAdsTest, OfflineTheLoadWaitsForTheNetworkFailsAndBacksOffTwoToSixtyFourSeconds) {
    simulation.interstitial.loadLatencySeconds = 0;  // no network: the SDK fails at once
    device->online = false;
    // Both switches are off: the device's own state makes the module wait for a connection, and
    // this one makes the SDK's load fail once it is requested at last.
    sdkNetworkUp = false;
    Start();
    Step(0.5);  // the SDK is initialised; the first load starts waiting for the network
    const double started = clock->Clock().GameTime();
    // Eight requests give seven intervals, enough to see the back-off reach 64 s and stay there.
    while (sdk->Named("LoadInterstitial").size() < 8) {
        Step(0.05);
        // Keeps a missing retry from looping forever. The expected run is about 455 s: 33 s before
        // the first request, seven intervals of 33.05 s and 190 s of back-offs.
        ASSERT_LT(clock->Clock().GameTime(), 700.0);
    }
    const auto requests = sdk->Named("LoadInterstitial");
    EXPECT_NEAR(requests[0].gameTime - started, 33.0, 0.06);  // 3 + 10 + 20
    // Each failure (handled a frame after the request): the network wait again, the back-off,
    // then the request at once.
    const double backOffs[] = {2, 4, 8, 16, 32, 64, 64};
    for (std::size_t i = 1; i < requests.size(); ++i) {
        // The first interval should be 33.05 + 2 = 35.05 s and the last 33.05 + 64 = 97.05 s. The
        // tolerance of 0.06 s allows for one frame of 0.05 s either way.
        EXPECT_NEAR(requests[i].gameTime - requests[i - 1].gameTime, 33.05 + backOffs[i - 1], 0.06)
            << "request " << i;
    }
    EXPECT_FALSE(ads->InterReady());
}

TEST_F(ApplovinAdsTest, ALoadedAdResetsTheBackOffSoTheNextFailureWaitsTwoSecondsAgain) {
    // The device is online (no connectivity waits), the ad networks are not: loads fail.
    sdkNetworkUp = false;
    // Longer than the harness default, which leaves time to change the network while a request is
    // still under way.
    simulation.interstitial.loadLatencySeconds = 1.0;
    Start();
    while (sdk->Named("LoadInterstitial").size() < 3) {  // failed twice: 2 s, then 4 s back-off
        Step(0.05);
        ASSERT_LT(clock->Clock().GameTime(), 100.0);
    }
    // The third request has just been sent, and the network returns before its 1 s latency is
    // over. The 1.1 s that follow are enough for it to succeed.
    sdkNetworkUp = true;
    Step(1.1);
    ASSERT_TRUE(ads->InterReady());

    // Shown and closed: the next load starts at once and fails.
    auto show = ads->ShowInterstitialAsync(AdsShowPayload("AfterWinScreen", "3"));
    Step(0.1);
    // Cut before the close, because closing starts the fourth request, and that one has to fail
    // for the back-off to be seen.
    sdkNetworkUp = false;
    presenter->Close();
    // The fourth request follows the close and the fifth follows its failure, so five are needed
    // to measure the first back-off after a success.
    while (sdk->Named("LoadInterstitial").size() < 5) {
        Step(0.05);
        ASSERT_LT(clock->Clock().GameTime(), 100.0);
    }
    const auto requests = sdk->Named("LoadInterstitial");
    // Back-offs of 2 and 4 s before the success, 2 s again after it (not 8): each interval is
    // the load's 1 s, a frame to hand the failure over and the back-off.
    EXPECT_NEAR(requests[1].gameTime - requests[0].gameTime, 3.05, 0.06);
    // The gap between the third and fourth requests is left unchecked: it holds a successful load
    // and the time the ad was shown, not a back-off.
    EXPECT_NEAR(requests[2].gameTime - requests[1].gameTime, 5.05, 0.06);
    // 1 s of loading, one frame and 2 s give 3.05 s; had the doubling carried on, 8 s of back-off
    // would make it 9.05 s.
    EXPECT_NEAR(requests[4].gameTime - requests[3].gameTime, 3.05, 0.06);
}

// Every format hands a failed load to the same back-off: the load is asked for again after 2,
// then 4, then 8 s, and the element stays not ready.
struct FailedLoadCase {
    const char* name;
    const char* request;  // the SDK call that loads the format
    // A pointer to a const member function, so that one test body can ask each format's own
    // readiness query.
    bool (ads_service::IAdsService::*ready)() const;
};

class FailedLoadTest : public ApplovinAdsTest,
                       public ::testing::WithParamInterface<FailedLoadCase> {};

TEST_P(FailedLoadTest, AFailedLoadIsAskedForAgainAfterADoublingBackOff) {
    sdkNetworkUp = false;  // the device is online (no connectivity waits), the ad networks are not
    Start();
    // Four requests give the three intervals compared below.
    while (sdk->Named(GetParam().request).size() < 4) {
        Step(0.05);
        // Only a guard against an endless loop: three intervals take 3 × 0.55 + 14 = 15.65 s, plus
        // the start-up.
        ASSERT_LT(clock->Clock().GameTime(), 100.0);
    }
    const auto requests = sdk->Named(GetParam().request);
    // Each interval: the load's 0.5 s, a frame to hand the failure over, then the back-off.
    const double backOffs[] = {2, 4, 8};
    for (std::size_t i = 1; i <= std::size(backOffs); ++i) {
        // The intervals should be 2.55, 4.55 and 8.55 s, each within about one frame.
        EXPECT_NEAR(requests[i].gameTime - requests[i - 1].gameTime, 0.55 + backOffs[i - 1], 0.06)
            << "request " << i;
    }
    // Calls the case's member function on the service; the parentheses around the `.*` expression
    // are needed because the call binds more tightly.
    EXPECT_FALSE(((*ads).*GetParam().ready)());
}

// A banner is loaded by creating it, so its retries appear as repeated `CreateBanner` calls rather
// than as a load call.
INSTANTIATE_TEST_SUITE_P(Formats, FailedLoadTest,
                         ::testing::Values(FailedLoadCase{"Interstitial", "LoadInterstitial",
                                                          &ads_service::IAdsService::InterReady},
                                           FailedLoadCase{"Rewarded", "LoadRewardedAd",
                                                          &ads_service::IAdsService::RewardedReady},
                                           FailedLoadCase{"Banner", "CreateBanner",
                                                          &ads_service::IAdsService::BannerReady}),
                         [](const auto& info) { return info.param.name; });

// --- banner -----------------------------------------------------------------------------------

TEST_F(ApplovinAdsTest, ABannerAskedForTwiceBeforeItLoadedIsAskedOnceAndAppearsWhenItLoads) {
    // `Start` alone, without stepping, so that both requests arrive before the SDK is ready and
    // before any banner exists.
    Start();
    ads->ShowBanner();
    ads->ShowBanner();
    ads->HideBanner();  // not loaded yet: changes nothing
    EXPECT_EQ(analytics->Named("banner_needed").size(), 1U);
    EXPECT_EQ(analytics->Named("banner_needed")[0].parameters,
              (AnalyticsParameters{{"placement", "banner"}}));
    EXPECT_FALSE(presenter->banner);

    // Initialisation and load are over by now, and the waiting request is carried out without
    // another call to `ShowBanner`. The ignored `HideBanner` has not cancelled it.
    Step(1.2);
    ASSERT_TRUE(presenter->banner);
    EXPECT_EQ(presenter->banner->position, sdk::ad_mediation::AdViewPosition::BottomCenter);
    EXPECT_EQ(presenter->banner->networkName, "BannerNetwork");
    Step(1.1);  // the banner's paid impression is processed
    const auto paid = analytics->Named("ad_revenue_paid", AnalyticsType::Firebase);
    ASSERT_EQ(paid.size(), 1U);
    EXPECT_EQ(*paid[0].parameters.Find("ad_format"), analytics::AnalyticsValue("BANNER"));

    // Once the banner is loaded, hiding and showing reach the presenter within the call itself, so
    // no frame is stepped between these checks.
    ads->HideBanner();
    EXPECT_FALSE(presenter->banner);
    ads->ShowBanner();
    EXPECT_TRUE(presenter->banner);
    // The two early requests counted as one; asking again after the banner was hidden counts as a
    // second.
    EXPECT_EQ(analytics->Named("banner_needed").size(), 2U);
}

// --- interstitial -----------------------------------------------------------------------------

TEST_F(ApplovinAdsTest, AnInterstitialShowEndsWhenTheAdIsDisplayedAndTheNextLoadStartsWhenClosed) {
    StartAndLoad();
    auto show = ads->ShowInterstitialAsync(AdsShowPayload("AfterWinScreen", "17"));
    EXPECT_EQ(analytics->Named("inter_needed")[0].parameters,
              (AnalyticsParameters{{"placement", "AfterWinScreen"}}));
    // Two frames are enough for the display callback to reach the module and complete the show.
    Step(0.1);
    ASSERT_TRUE(show.IsCompleted());
    EXPECT_TRUE(show.GetResult());
    EXPECT_TRUE(presenter->IsShowing());  // still on screen
    ASSERT_EQ(attempts.size(), 1U);
    EXPECT_TRUE(attempts[0].success);
    EXPECT_EQ(attempts[0].network, "InterNetwork");
    EXPECT_EQ(analytics->Named("interstitial_show")[0].parameters,
              (AnalyticsParameters{
                  {"placement", "AfterWinScreen"}, {"ads_removed", false}, {"level_id", "17"}}));
    // Still only the first load: the ad is on screen, and the next load must wait until it is
    // closed.
    EXPECT_EQ(sdk->Named("LoadInterstitial").size(), 1U);

    presenter->Close();
    Step(0.1);
    EXPECT_EQ(sdk->Named("LoadInterstitial").size(), 2U);
    // Together with the 0.1 s above this covers the handling of the close and the 0.5 s latency of
    // the new load.
    Step(0.5);
    EXPECT_TRUE(ads->InterReady());
}

TEST_F(ApplovinAdsTest, AnInterstitialThatFailsToDisplayYieldsFalseAndLoadsAgain) {
    // A rate of 1 makes every display fail, although the load before it succeeds.
    simulation.interstitial.displayFailureRate = 1.0;
    StartAndLoad();
    auto show = ads->ShowInterstitialAsync(AdsShowPayload("OnContinue", "5"));
    Step(0.1);
    ASSERT_TRUE(show.IsCompleted());
    EXPECT_FALSE(show.GetResult());
    ASSERT_EQ(attempts.size(), 1U);
    EXPECT_FALSE(attempts[0].success);
    // The network is known from the loaded ad, so even a failed attempt can name it.
    EXPECT_EQ(attempts[0].network, "InterNetwork");
    EXPECT_TRUE(analytics->Named("interstitial_show").empty());
    // No close ever comes for an ad that was not displayed, so the failure itself has to start the
    // next load. Without that the element would stay empty.
    EXPECT_EQ(sdk->Named("LoadInterstitial").size(), 2U);
}

// --- rewarded ---------------------------------------------------------------------------------

struct RewardedCase {
    const char* name;
    bool rewardFirst;  // the player watched to the reward, then closed
    bool result;
};

class RewardedOutcomeTest : public ApplovinAdsTest,
                            public ::testing::WithParamInterface<RewardedCase> {};

TEST_P(RewardedOutcomeTest, TheShowYieldsWhetherTheRewardCameBeforeTheAdWasClosed) {
    StartAndLoad();
    auto show = ads->ShowRewardedVideoAsync(AdsShowPayload("shop", "8"));
    Step(0.1);
    ASSERT_TRUE(presenter->IsShowing());
    // The countdown set in the harness's simulation settings reaches the presenter along with the
    // ad.
    EXPECT_EQ(presenter->shown[0].rewardCountdownSeconds, 3.0);
    ASSERT_EQ(attempts.size(), 1U);
    EXPECT_TRUE(attempts[0].success);
    EXPECT_EQ(attempts[0].network, "VideoNetwork");
    // Being displayed does not end a rewarded show, unlike an interstitial one; it waits for the
    // reward or the close.
    EXPECT_FALSE(show.IsCompleted());
    if (GetParam().rewardFirst) {
        presenter->GrantReward();
        Step(0.1);
        ASSERT_TRUE(show.IsCompleted());  // ends with the reward, before the close
        EXPECT_TRUE(show.GetResult());
    }
    // After a reward the show has already completed, and the close must not turn its true into
    // false. Without a reward it is the close that completes it, with false.
    presenter->Close();
    Step(0.1);
    ASSERT_TRUE(show.IsCompleted());
    EXPECT_EQ(show.GetResult(), GetParam().result);
    EXPECT_EQ(sdk->Named("LoadRewardedAd").size(), 2U);  // the next load after the close
    // One request is counted once, whichever way the video ended.
    EXPECT_EQ(analytics->Named("rewarded_needed").size(), 1U);
    EXPECT_EQ(
        analytics->Named("video_show")[0].parameters,
        (AnalyticsParameters{{"placement", "shop"}, {"ads_removed", false}, {"level_id", "8"}}));
}

INSTANTIATE_TEST_SUITE_P(Outcomes, RewardedOutcomeTest,
                         ::testing::Values(RewardedCase{"RewardThenClose", true, true},
                                           RewardedCase{"ClosedWithoutReward", false, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(ApplovinAdsTest, ARewardedAdThatFailsToDisplayYieldsFalseReportsItsNetworkAndLoadsAgain) {
    // The video loads and is asked for, but every attempt to display it fails.
    simulation.rewarded.displayFailureRate = 1.0;
    StartAndLoad();
    auto show = ads->ShowRewardedVideoAsync(AdsShowPayload("shop", "8"));
    Step(0.2);
    ASSERT_TRUE(show.IsCompleted());
    EXPECT_FALSE(show.GetResult());
    ASSERT_EQ(attempts.size(), 1U);
    EXPECT_FALSE(attempts[0].success);
    EXPECT_EQ(attempts[0].network, "VideoNetwork");
    EXPECT_EQ(attempts[0].placement, "shop");
    EXPECT_EQ(sdk->Named("LoadRewardedAd").size(), 2U);
    // The simulator fails the display before it hands the ad over, so there is nothing on the
    // presenter to close.
    EXPECT_TRUE(presenter->shown.empty());
}

struct ServedByInterCase {
    const char* name;
    bool showSelectAnalytics;
};

class RewardedServedByInterTest : public ApplovinAdsTest,
                                  public ::testing::WithParamInterface<ServedByInterCase> {};

TEST_P(RewardedServedByInterTest, ARewardedRequestWithoutAVideoShowsTheReadyInterstitial) {
    simulation.rewarded.fillRate = 0.0;  // the video never loads
    // Lets a rewarded request be served by the interstitial, the only format of the two that has
    // loaded here.
    installer.adsSettings->defaultSelectActiveAds = true;
    // Affects only the extra event checked below; the choice of the ad is the same in both cases.
    installer.adsSettings->defaultShowSelectAnalytics = GetParam().showSelectAnalytics;
    StartAndLoad();
    ASSERT_FALSE(ads->RewardedReady());
    auto show = ads->ShowRewardedVideoAsync(AdsShowPayload("shop", "2"));
    Step(0.1);
    ASSERT_TRUE(show.IsCompleted());
    // The player gets the reward as soon as the interstitial is displayed, while it is still on
    // screen, because that is when an interstitial show ends.
    EXPECT_TRUE(show.GetResult());
    EXPECT_EQ(sdk->Named("ShowInterstitial").size(), 1U);
    EXPECT_TRUE(sdk->Named("ShowRewardedAd").empty());
    EXPECT_EQ(analytics->Named("inter_instead_rewarded").size(),
              GetParam().showSelectAnalytics ? 1U : 0U);
    // The request is counted under the format that was actually shown, so the rewarded counter
    // stays empty.
    EXPECT_EQ(analytics->Named("inter_needed").size(), 1U);
    EXPECT_TRUE(analytics->Named("rewarded_needed").empty());
    ASSERT_EQ(attempts.size(), 1U);
    EXPECT_EQ(attempts[0].type, AdElementType::Interstitial);
    EXPECT_EQ(analytics->Named("interstitial_show").size(), 1U);
    // Ends the ad still on screen so that the test does not finish in the middle of a show.
    presenter->Close();
}

INSTANTIATE_TEST_SUITE_P(Analytics, RewardedServedByInterTest,
                         ::testing::Values(ServedByInterCase{"WithSelectAnalytics", true},
                                           ServedByInterCase{"WithoutSelectAnalytics", false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(ApplovinAdsTest, WithEqualRevenuesTheRewardedVideoIsShown) {
    // Raised from the harness's 0.0125 to match the video's 0.02, which makes the comparison a
    // tie.
    simulation.interstitial.ads = {{"InterNetwork", 0.02}};
    simulation.rewarded.ads = {{"VideoNetwork", 0.02}};
    installer.adsSettings->defaultSelectProfitable = true;
    // Switched on so that the missing "inter_win_rewarded" event below means the interstitial did
    // not win, not that the event was turned off.
    installer.adsSettings->defaultShowSelectAnalytics = true;
    StartAndLoad();
    auto show = ads->ShowRewardedVideoAsync(AdsShowPayload("shop", "2"));
    Step(0.1);
    EXPECT_EQ(sdk->Named("ShowRewardedAd").size(), 1U);
    EXPECT_TRUE(sdk->Named("ShowInterstitial").empty());
    EXPECT_TRUE(analytics->Named("inter_win_rewarded").empty());
    presenter->Close();
    Step(0.1);
    // The video was closed without a reward, so the show yields false even though the ad was
    // displayed.
    EXPECT_FALSE(show.GetResult());
}

// --- revenue ----------------------------------------------------------------------------------

TEST_F(ApplovinAdsTest, APaidImpressionIsSentAsRevenueAndImpressionWithinASecond) {
    StartAndLoad();
    auto show = ads->ShowInterstitialAsync(AdsShowPayload("AfterWinScreen", "1"));
    // Two frames longer than the second within which a paid impression is sent on, to cover the
    // hand-overs.
    Step(1.1);
    // Filtered by destination, because an event of the same name also goes to Appsflyer when a
    // session ends.
    const auto paid = analytics->Named("ad_revenue_paid", AnalyticsType::Firebase);
    const auto impressions = analytics->Named("ad_impression");
    ASSERT_EQ(paid.size(), 1U);
    ASSERT_EQ(impressions.size(), 1U);
    // The revenue event carries the amount twice, as "value" and "af_revenue", while the
    // impression event below has only "value".
    EXPECT_EQ(paid[0].parameters, (AnalyticsParameters{{"ad_platform", "AppLovin"},
                                                       {"ad_unit_name", "inter-android"},
                                                       {"ad_format", "INTER"},
                                                       {"ad_source", "InterNetwork"},
                                                       {"value", DecimalNumber(0.0125)},
                                                       {"currency", "USD"},
                                                       {"af_revenue", DecimalNumber(0.0125)}}));
    EXPECT_EQ(impressions[0].parameters, (AnalyticsParameters{{"ad_platform", "AppLovin"},
                                                              {"ad_source", "InterNetwork"},
                                                              {"ad_unit_name", "inter-android"},
                                                              {"ad_format", "INTER"},
                                                              {"value", DecimalNumber(0.0125)},
                                                              {"currency", "USD"}}));
    presenter->Close();
}

TEST_F(ApplovinAdsTest, GoingToTheBackgroundEndsTheAdsSessionWithItsRevenueButNotWhileAnAdShows) {
    sessions->sessionNumber = 4;
    StartAndLoad();
    auto show = ads->ShowRewardedVideoAsync(AdsShowPayload("shop", "1"));
    Step(1.1);  // displayed and paid; the revenue is processed
    ASSERT_TRUE(presenter->IsShowing());
    collector->Pause(true);  // the ad takes the screen: not the end of the session
    collector->Pause(false);
    // Neither the pause nor the resume under the ad sent anything, so the revenue is still being
    // held for the session.
    EXPECT_TRUE(analytics->Named("ad_revenue_paid", AnalyticsType::Appsflyer).empty());
    presenter->Close();
    Step(0.1);
    ASSERT_TRUE(show.IsCompleted());

    // 95.7 s ago by the system clock, which stepped frames do not move. The duration is cut to
    // whole seconds, giving 95, and the test has 0.3 s of real time left before it would become
    // 96.
    const auto start = std::chrono::system_clock::now() - std::chrono::milliseconds(95700);
    // Set just before the pause that ends the session, so that the time spent on the steps above
    // does not add to the duration.
    sessions->start = start;
    collector->Pause(true);
    const auto events = analytics->Named("ad_revenue_paid", AnalyticsType::Appsflyer);
    ASSERT_EQ(events.size(), 1U);
    // The start is cut to whole seconds in the same way before it is compared with the reported
    // value.
    const std::int64_t startSeconds =
        std::chrono::duration_cast<std::chrono::seconds>(start.time_since_epoch()).count();
    // The 0.02 is the single rewarded video of this session, and the 4 is the number set on the
    // fake session service at the top.
    EXPECT_EQ(events[0].parameters, (AnalyticsParameters{{"ad_platform", "AppLovin"},
                                                         {"value", DecimalNumber(0.02)},
                                                         {"currency", "USD"},
                                                         {"af_revenue", DecimalNumber(0.02)},
                                                         {"session_id", 4},
                                                         {"session_start_time", startSeconds},
                                                         {"session_duration_sec", 95}}));

    // The next session starts from 0: ending it without revenue sends nothing.
    collector->Pause(false);
    // Still one event in total: the revenue already reported is not sent a second time.
    collector->Pause(true);
    EXPECT_EQ(analytics->Named("ad_revenue_paid", AnalyticsType::Appsflyer).size(), 1U);
}

TEST_F(ApplovinAdsTest, ASessionsRevenueReachesAttributionAsPlainDecimalText) {
    simulation.rewarded.ads = {{"VideoNetwork", 0.0094}};  // 0.0125 + 0.0094 = 0.021900000000000003
    StartAndLoad();
    auto inter = ads->ShowInterstitialAsync(AdsShowPayload("AfterWinScreen", "1"));
    // Long enough for the impression to be processed before the ad is closed, so its 0.0125 is
    // already in the session's sum when the video is shown.
    Step(1.1);
    presenter->Close();
    Step(0.1);
    ASSERT_TRUE(inter.IsCompleted());
    auto video = ads->ShowRewardedVideoAsync(AdsShowPayload("shop", "1"));
    Step(1.1);
    presenter->Close();
    Step(0.1);
    ASSERT_TRUE(video.IsCompleted());

    // No ad is showing any more, so this pause ends the session and sends the sum of both ads in
    // one event.
    collector->Pause(true);
    const auto events = analytics->Named("ad_revenue_paid", AnalyticsType::Appsflyer);
    ASSERT_EQ(events.size(), 1U);
    for (const char* key : {"value", "af_revenue"}) {
        const analytics::AnalyticsValue* value = events[0].parameters.Find(key);
        // Stops before the pointer is used if the parameter is missing, and names the key that was
        // not found.
        ASSERT_NE(value, nullptr) << key;
        // The sum has to come out without its binary rounding tail or an exponent: 0.0219 rather
        // than 0.021900000000000003.
        EXPECT_EQ(value->ToText(), "0.0219") << key;
    }
}

}  // namespace
}  // namespace quendle::modules::ads_mediation

/*
 * Runs the ad service against fake ad elements, a recording analytics object and a fake listener
 * collector, and checks which ad is shown, what the caller gets back and which events go out. A
 * test sets flags on the fakes, calls Build to wire them into a service, starts a show and then
 * settles the fake's answer to let it finish. Fixture and service share the same fakes, so
 * readiness can still be changed after Build. A table-driven suite covers the choice between a
 * rewarded and an interstitial ad when a rewarded one is requested.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "FakeAdElement.h"
#include "modules/ads_service/AdsAdditionalInfoCommand.h"
#include "modules/ads_service/AdsSessionTracker.h"
#include "modules/ads_service/BaseAdsService.h"
#include "modules/ads_service/DependedNetworkProvider.h"
#include "modules/analytics/DecimalNumber.h"
#include "support/AdsFakes.h"
#include "support/AsyncTestFixture.h"

namespace quendle::modules::ads_service {
namespace {

using analytics::AnalyticsParameters;
using analytics::AnalyticsType;
using analytics::DecimalNumber;
using testing::FakeAdElement;
using testing::FakeListenerCollector;
using testing::FakeSessionService;
using testing::RecordingAnalytics;

// Publishes OnInitComplete so a test can signal the end of initialisation by hand. The
// InternalInit override just counts its calls, so nothing here reports completion by itself.
class TestAdsService final : public BaseAdsService {
public:
    // A braced list cannot be deduced through this forwarding constructor, which is why callers
    // spell out the full vector type for the elements.
    template <class... Args>
    explicit TestAdsService(Args&&... args) : BaseAdsService(std::forward<Args>(args)...) {}
    using BaseAdsService::OnInitComplete;

    int internalInits = 0;

protected:
    void InternalInit() override { ++internalInits; }
};

// Flat copy of one display report. The callback receives the info by reference, so the values are
// taken out while it runs and can be checked after the show has ended.
struct Displayed {
    AdElementType type;
    bool success;
    std::string placement;
    std::string network;
    std::string levelId;
};

class BaseAdsServiceTest : public engine::async::testing::AsyncTest {
protected:
    // Wires the fixture's fakes into a new service. Each call also subscribes to the same hub
    // again, so a second Build in one test would add a second recorder for the same reports.
    void Build(bool selectActive = false, bool selectProfitable = false,
               bool showSelectAnalytics = false) {
        auto settings = std::make_shared<AdsSettings>();
        settings->defaultSelectActiveAds = selectActive;
        settings->defaultSelectProfitable = selectProfitable;
        settings->defaultShowSelectAnalytics = showSelectAnalytics;
        hub->AdElementDisplayed().Subscribe([this](AdElementType type, const AdsShowTryInfo& info) {
            displayed.push_back(Displayed{type, info.IsSuccess(), info.Placement(), info.Network(),
                                          info.LevelId()});
        });
        // The analytics object fills two constructor parameters, so whatever is sent through
        // either one lands in a single record whose order can be compared.
        service = std::make_shared<TestAdsService>(
            settings, std::vector<std::shared_ptr<IAdsElement>>{banner, rewarded, interstitial},
            analytics, analytics, std::make_shared<DependedNetworkProvider>(), hub, sessionTracker,
            collector);
    }

    // Gives names in the order of the record. Comparing the whole list catches unexpected extra
    // events as well as missing ones.
    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (const auto& event : analytics->All()) {
            names.push_back(event.name);
        }
        return names;
    }

    std::shared_ptr<FakeAdElement> interstitial =
        std::make_shared<FakeAdElement>(AdElementType::Interstitial, 0.01, "InterNetwork");
    std::shared_ptr<FakeAdElement> rewarded =
        std::make_shared<FakeAdElement>(AdElementType::Rewarded, 0.02, "VideoNetwork");
    std::shared_ptr<FakeAdElement> banner = std::make_shared<FakeAdElement>(AdElementType::Banner);
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    std::shared_ptr<AdsAdditionalInfoCommand> hub = std::make_shared<AdsAdditionalInfoCommand>();
    std::shared_ptr<FakeSessionService> sessions = std::make_shared<FakeSessionService>();
    // Built from sessions, so it has to stay declared below it: member initialisers run in
    // declaration order.
    std::shared_ptr<AdsSessionTracker> sessionTracker =
        std::make_shared<AdsSessionTracker>(sessions);
    std::shared_ptr<FakeListenerCollector> collector = std::make_shared<FakeListenerCollector>();
    // Null until Build has run, so a test must call Build before it touches the service.
    std::shared_ptr<TestAdsService> service;
    std::vector<Displayed> displayed;
};

TEST_F(BaseAdsServiceTest, EachTypeIsTakenFromTheElementListAndAMissingTypeIsAConstructionError) {
    Build();
    // One ready element out of three shows that each query asks its own element; a mix-up of types
    // would turn one of the two false answers true.
    interstitial->ready = true;
    EXPECT_TRUE(service->InterReady());
    EXPECT_FALSE(service->RewardedReady());
    EXPECT_FALSE(service->BannerReady());

    // The list lacks the rewarded element, and the fault shows up in the constructor, not at the
    // first rewarded request.
    EXPECT_THROW(TestAdsService(std::make_shared<AdsSettings>(),
                                std::vector<std::shared_ptr<IAdsElement>>{banner, interstitial},
                                analytics, analytics, std::make_shared<DependedNetworkProvider>(),
                                hub, sessionTracker, collector),
                 std::invalid_argument);
}

TEST_F(BaseAdsServiceTest, InitRegistersTheSessionTrackerAtNormalPriorityAndDisposeRemovesIt) {
    Build();
    service->Init();
    EXPECT_EQ(service->internalInits, 1);
    ASSERT_EQ(collector->listeners.size(), 1U);
    // Compares pointers, so the very tracker handed to the constructor must be registered, not an
    // equal copy.
    EXPECT_EQ(collector->listeners[0].first, sessionTracker);
    EXPECT_EQ(collector->listeners[0].second,
              utils::application_events::ListenerPriorityLevel::Normal);

    // Called by hand in place of a real initialisation; by then each of the three elements must
    // have been asked to load exactly once.
    service->OnInitComplete();
    EXPECT_EQ(interstitial->loads, 1);
    EXPECT_EQ(rewarded->loads, 1);
    EXPECT_EQ(banner->loads, 1);

    service->Dispose();
    EXPECT_TRUE(collector->listeners.empty());
}

TEST_F(BaseAdsServiceTest, AShowWithNoReadyAdYieldsFalseWithAFailedReportAndNoNeededEvent) {
    Build();
    auto rewardedShow = service->ShowRewardedVideoAsync(AdsShowPayload("shop", "12"));
    auto interShow = service->ShowInterstitialAsync(AdsShowPayload("AfterWinScreen", "13"));
    // No ad is running that could delay the answer, so both shows must be complete on return,
    // without pumping the async loop.
    ASSERT_TRUE(rewardedShow.IsCompleted());
    ASSERT_TRUE(interShow.IsCompleted());
    EXPECT_FALSE(rewardedShow.GetResult());
    EXPECT_FALSE(interShow.GetResult());
    // A failed attempt is reported too, one report per request in call order. The network stays
    // empty because no element took the request, while placement and level come from the payload.
    ASSERT_EQ(displayed.size(), 2U);
    EXPECT_EQ(displayed[0].type, AdElementType::Rewarded);
    EXPECT_FALSE(displayed[0].success);
    EXPECT_EQ(displayed[0].placement, "shop");
    EXPECT_EQ(displayed[0].network, "");
    EXPECT_EQ(displayed[0].levelId, "12");
    EXPECT_EQ(displayed[1].type, AdElementType::Interstitial);
    EXPECT_EQ(displayed[1].levelId, "13");
    // The needed events belong to shows that really start, so a request without a ready ad must
    // leave the record empty.
    EXPECT_TRUE(analytics->All().empty());
    EXPECT_TRUE(interstitial->shown.empty());
    EXPECT_TRUE(rewarded->shown.empty());
}

TEST_F(BaseAdsServiceTest, TheAdsStateIsActiveExactlyWhileAShowRuns) {
    Build();
    interstitial->ready = true;
    auto show = service->ShowInterstitialAsync(AdsShowPayload("OnStart", "4"));
    // The fake's answer is still open, which holds the show in the middle and lets the test look
    // at the state during it.
    EXPECT_FALSE(show.IsCompleted());
    EXPECT_TRUE(sessionTracker->IsAdsActive());
    // The needed event is already out before the ad has given its answer.
    EXPECT_EQ(EventNames(), std::vector<std::string>{"inter_needed"});
    EXPECT_EQ(analytics->All()[0].parameters, (AnalyticsParameters{{"placement", "OnStart"}}));
    // Settling the answer must finish the show within this call, as the next line expects
    // completion at once.
    interstitial->answer.TrySetResult(true);
    ASSERT_TRUE(show.IsCompleted());
    EXPECT_TRUE(show.GetResult());
    EXPECT_FALSE(sessionTracker->IsAdsActive());
    ASSERT_EQ(interstitial->shown.size(), 1U);
    EXPECT_EQ(interstitial->shown[0].Placement(), "OnStart");
    EXPECT_EQ(interstitial->shown[0].LevelId(), "4");
}

TEST_F(BaseAdsServiceTest, AShowThatFailsReachesTheCallerAndLeavesTheAdsStateInactive) {
    Build();
    rewarded->ready = true;
    // Makes the fake's show fail. The error must travel through the returned task, and the active
    // state must be reset on that path as well, or the tracker would go on reporting an ad that is
    // no longer running.
    rewarded->failShow = true;
    auto show = service->ShowRewardedVideoAsync(AdsShowPayload("shop", "1"));
    ASSERT_TRUE(show.IsFaulted());
    EXPECT_THROW(show.GetResult(), std::runtime_error);
    EXPECT_FALSE(sessionTracker->IsAdsActive());
}

TEST_F(BaseAdsServiceTest, ShowBannerTwiceAsksOnceAndAHideBeforeTheBannerLoadedKeepsItAsked) {
    Build();
    // The banner is not ready yet. The first call asks for it and the second finds it already
    // asked for, so one event and one show result from two calls.
    service->ShowBanner();
    service->ShowBanner();
    EXPECT_EQ(analytics->Named("banner_needed").size(), 1U);
    ASSERT_EQ(banner->syncShown.size(), 1U);
    // ShowBanner takes no payload, so the service supplies the placement itself and leaves the
    // level empty.
    EXPECT_EQ(banner->syncShown[0].Placement(), "banner");
    EXPECT_EQ(banner->syncShown[0].LevelId(), "");

    service->HideBanner();  // not loaded yet: stays asked for
    EXPECT_EQ(banner->hides, 0);
    // The ignored hide did not clear the request, so this third show adds no event and the count
    // stays at 1.
    service->ShowBanner();
    EXPECT_EQ(analytics->Named("banner_needed").size(), 1U);

    // With the banner ready, the hide reaches the element and ends the request. The next show
    // therefore counts as a new one and raises the events from 1 to 2.
    banner->ready = true;
    service->HideBanner();
    EXPECT_EQ(banner->hides, 1);
    service->ShowBanner();
    EXPECT_EQ(analytics->Named("banner_needed").size(), 2U);
}

// Which element serves a rewarded request, and what is reported about the choice.
struct SelectionCase {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    bool selectActive;
    bool selectProfitable;
    // Decides whether the choice is reported, not which ad is served: the first two rows differ in
    // this flag and both serve the interstitial.
    bool showSelectAnalytics;
    bool rewardedReady;
    bool interReady;
    double rewardedRevenue;
    double interRevenue;
    AdElementType served;  // Banner: nothing shown
    // Null when no event about the choice is expected.
    const char* selectionEvent;
};

class RewardedSelectionTest : public BaseAdsServiceTest,
                              public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(RewardedSelectionTest, ServesTheElementTheRulesChoose) {
    const SelectionCase& c = GetParam();
    rewarded->ready = c.rewardedReady;
    interstitial->ready = c.interReady;
    rewarded->info = AdElementInfo(c.rewardedRevenue, "VideoNetwork");
    interstitial->info = AdElementInfo(c.interRevenue, "InterNetwork");
    Build(c.selectActive, c.selectProfitable, c.showSelectAnalytics);

    auto show = service->ShowRewardedVideoAsync(AdsShowPayload("shop", "9"));
    // Both answers are settled because the body does not branch on which element was picked. The
    // one that was not shown has nobody waiting for it.
    interstitial->answer.TrySetResult(true);
    rewarded->answer.TrySetResult(true);
    ASSERT_TRUE(show.IsCompleted());

    EXPECT_EQ(interstitial->shown.size(), c.served == AdElementType::Interstitial ? 1U : 0U);
    EXPECT_EQ(rewarded->shown.size(), c.served == AdElementType::Rewarded ? 1U : 0U);
    EXPECT_EQ(show.GetResult(), c.served != AdElementType::Banner);
    const char* needed = c.served == AdElementType::Interstitial ? "inter_needed"
                         : c.served == AdElementType::Rewarded   ? "rewarded_needed"
                                                                 : nullptr;
    // The choice is reported before the show, so the first row expects inter_instead_rewarded
    // followed by inter_needed.
    std::vector<std::string> expected;
    if (c.selectionEvent != nullptr) {
        expected.emplace_back(c.selectionEvent);
    }
    if (needed != nullptr) {
        expected.emplace_back(needed);
    }
    EXPECT_EQ(EventNames(), expected);
    if (c.selectionEvent != nullptr) {
        EXPECT_EQ(analytics->All()[0].type, AnalyticsType::Appsflyer);
    }
}

// Active selection uses the interstitial when the rewarded ad is not ready; if it is ready it
// stays, even at 0.01 against 0.05. Profitable selection needs a ready interstitial that pays
// strictly more: 0.03 beats 0.01, but 0.02 against 0.02 keeps the rewarded ad. With both off, a
// ready interstitial does not step in.
INSTANTIATE_TEST_SUITE_P(
    Cases, RewardedSelectionTest,
    ::testing::Values(SelectionCase{"ActiveWithAnalytics", true, false, true, false, true, 0.02,
                                    0.01, AdElementType::Interstitial, "inter_instead_rewarded"},
                      SelectionCase{"ActiveWithoutAnalytics", true, false, false, false, true, 0.02,
                                    0.01, AdElementType::Interstitial, nullptr},
                      SelectionCase{"ActiveNeitherReady", true, false, true, false, false, 0.02,
                                    0.01, AdElementType::Banner, nullptr},
                      SelectionCase{"ActiveRewardedReady", true, false, true, true, true, 0.01,
                                    0.05, AdElementType::Rewarded, nullptr},
                      SelectionCase{"ProfitableInterPaysMore", false, true, true, true, true, 0.01,
                                    0.03, AdElementType::Interstitial, "inter_win_rewarded"},
                      SelectionCase{"ProfitableEqualRevenueKeepsRewarded", false, true, true, true,
                                    true, 0.02, 0.02, AdElementType::Rewarded, nullptr},
                      SelectionCase{"ProfitableInterNotReady", false, true, true, true, false, 0.01,
                                    0.03, AdElementType::Rewarded, nullptr},
                      SelectionCase{"BothOffRewardedNotReady", false, false, true, false, true,
                                    0.01, 0.03, AdElementType::Banner, nullptr}),
    [](const ::testing::TestParamInfo<SelectionCase>& info) { return info.param.name; });

TEST_F(BaseAdsServiceTest, AnInterstitialWinningOnRevenueIsReportedWithBothRevenuesAndNetworks) {
    rewarded->ready = true;
    interstitial->ready = true;
    rewarded->info = AdElementInfo(0.015, "VideoNetwork");
    interstitial->info = AdElementInfo(0.04, "InterNetwork");
    Build(false, true, true);
    auto show = service->ShowRewardedVideoAsync(AdsShowPayload("shop", "9"));
    // The interstitial wins with 0.04 against 0.015 but its show then answers false. The choice is
    // still reported, and the caller gets the false of the ad that replaced the rewarded one.
    interstitial->answer.TrySetResult(false);
    const auto events = analytics->Named("inter_win_rewarded");
    ASSERT_EQ(events.size(), 1U);
    EXPECT_EQ(events[0].parameters, (AnalyticsParameters{{"inter_revenue", DecimalNumber(0.04)},
                                                         {"rewarded_revenue", DecimalNumber(0.015)},
                                                         {"inter_network", "InterNetwork"},
                                                         {"rewarded_network", "VideoNetwork"},
                                                         {"currency", "USD"}}));
    EXPECT_FALSE(show.GetResult());
}

TEST_F(BaseAdsServiceTest, ASelectionConfigSetLaterReplacesTheDefaults) {
    interstitial->ready = true;
    Build(false, false, false);
    // With the defaults all off and no rewarded ad ready, this request would end in false like the
    // last row of the table. A served interstitial and its event therefore prove that the later
    // config is used.
    service->SetAdvertisingSelectionConfig(AdsElementsCompareConfig(true, false, true));
    auto show = service->ShowRewardedVideoAsync(AdsShowPayload("shop", "9"));
    interstitial->answer.TrySetResult(true);
    EXPECT_TRUE(show.GetResult());
    EXPECT_EQ(analytics->Named("inter_instead_rewarded").size(), 1U);
}

}  // namespace
}  // namespace quendle::modules::ads_service

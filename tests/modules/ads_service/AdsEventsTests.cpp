/*
 * Drives two reporting paths of the ads service through fakes and checks what reaches a recording
 * analytics tracker. Display attempts published on the hub become show events at once. Paid
 * impressions are queued in a marketing system, sent by a loop at the end of the running second
 * and added to the session revenue, which is read out when the session tracker ends a session.
 * Tests move the clock by hand, so a record has to be queued before the advance that is meant to
 * send it. The closing table covers the equality rule that tells a duplicate record from a new
 * one.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "modules/ads_service/AdsAdditionalInfoCommand.h"
#include "modules/ads_service/AdsEventsSystem.h"
#include "modules/ads_service/AdsSessionTracker.h"
#include "modules/ads_service/BaseMarketingEventsSystem.h"
#include "support/AdsFakes.h"
#include "support/AsyncTestFixture.h"

namespace quendle::modules::ads_service {
namespace {

using analytics::AnalyticsParameters;
using analytics::AnalyticsType;
using testing::FakeAdsEventsProvider;
using testing::FakeSessionService;
using testing::RecordingAdsLogger;
using testing::RecordingAnalytics;
using RevenueInfo = BaseMarketingEventsSystem::RevenueInfo;

// --- show events ----------------------------------------------------------------------------

class AdsEventsSystemTest : public ::testing::Test {
protected:
    void SetUp() override { events.Init(); }

    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    std::shared_ptr<AdsAdditionalInfoCommand> hub = std::make_shared<AdsAdditionalInfoCommand>();
    std::shared_ptr<FakeAdsEventsProvider> provider = std::make_shared<FakeAdsEventsProvider>();
    // Built from the three members above, so it has to stay below them: members are constructed in
    // declaration order.
    AdsEventsSystem events{analytics, hub, provider};
};

// Five attempts are published and the first argument of AdsShowTryInfo decides: three are true and
// give three events, the two false ones leave no trace.
TEST_F(AdsEventsSystemTest, EverySuccessfulDisplayIsAShowEventAndFailedAttemptsAreNot) {
    provider->adsRemoved = true;
    hub->AdElementDisplayed(AdElementType::Interstitial,
                            AdsShowTryInfo(true, "AfterWinScreen", "NetA", "12"));
    hub->AdElementDisplayed(AdElementType::Rewarded, AdsShowTryInfo(true, "shop", "NetB", "3"));
    hub->AdElementDisplayed(AdElementType::Banner, AdsShowTryInfo(true, "banner", "NetC", ""));
    hub->AdElementDisplayed(AdElementType::Interstitial,
                            AdsShowTryInfo(false, "OnStart", "", "12"));
    hub->AdElementDisplayed(AdElementType::Rewarded, AdsShowTryInfo(false, "shop", "NetB", "3"));

    // Events keep the order of the display calls. The network name is passed in but appears in
    // none of the expected parameter sets.
    const auto all = analytics->All();
    ASSERT_EQ(all.size(), 3U);
    EXPECT_EQ(all[0].name, "interstitial_show");
    EXPECT_EQ(all[0].type, AnalyticsType::Appsflyer);
    EXPECT_EQ(all[0].parameters,
              (AnalyticsParameters{
                  {"placement", "AfterWinScreen"}, {"ads_removed", true}, {"level_id", "12"}}));
    EXPECT_EQ(all[1].name, "video_show");
    EXPECT_EQ(
        all[1].parameters,
        (AnalyticsParameters{{"placement", "shop"}, {"ads_removed", true}, {"level_id", "3"}}));
    EXPECT_EQ(all[2].name, "banner_show");
    // A banner event carries the ads_removed flag alone, although a placement was passed with the
    // attempt.
    EXPECT_EQ(all[2].parameters, (AnalyticsParameters{{"ads_removed", true}}));
}

TEST_F(AdsEventsSystemTest, AfterDisposeNothingIsReported) {
    events.Dispose();
    hub->AdElementDisplayed(AdElementType::Interstitial, AdsShowTryInfo(true, "x", "NetA", "1"));
    EXPECT_TRUE(analytics->All().empty());
}

// --- paid impressions and session revenue -------------------------------------------------------

/// The base system with a session report of its own, so the base's bookkeeping shows.
class TestMarketingSystem final : public BaseMarketingEventsSystem {
public:
    TestMarketingSystem(std::shared_ptr<analytics::IAdsAnalyticsTracker> tracker,
                        std::shared_ptr<ads_service::AdsSessionTracker> sessionTracker,
                        std::shared_ptr<IAdsLogger> logger)
        : BaseMarketingEventsSystem(std::move(tracker), std::move(sessionTracker),
                                    std::move(logger)) {}

    // Holds one entry per ended session, in order, so a test can check both how many sessions
    // ended and what each one earned.
    std::vector<double> sessionRevenues;

protected:
    // The total has to be read inside this hook, because the base clears it afterwards: a session
    // that earned 0.03 is seen here as 0.03, and the next one starts from 0.0.
    void OnSessionEndInternal() override { sessionRevenues.push_back(SessionRevenue()); }
};

// Gives the two parameter sets different contents, network and value against value alone, so a
// test can tell which event carried which set. The plain number is passed as well, since totals
// and duplicate checks work on it.
RevenueInfo Paid(double revenue, std::string network = "NetA") {
    return RevenueInfo(AnalyticsParameters{{"network", network}, {"value", revenue}},
                       AnalyticsParameters{{"value", revenue}}, revenue);
}

// Wires a real session tracker to a fake session service, so that pausing the tracker is what ends
// a session for the system under test.
class MarketingSystemTest : public engine::async::testing::AsyncTest {
protected:
    void SetUp() override {
        AsyncTest::SetUp();
        // Created after the base fixture is set up and destroyed before it is torn down, so the
        // processing loop lives entirely within the fixture's clock.
        system = std::make_unique<TestMarketingSystem>(analytics, tracker, logger);
        system->Init();
    }
    void TearDown() override {
        system.reset();
        AsyncTest::TearDown();
    }

    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    std::shared_ptr<FakeSessionService> sessions = std::make_shared<FakeSessionService>();
    std::shared_ptr<AdsSessionTracker> tracker = std::make_shared<AdsSessionTracker>(sessions);
    std::shared_ptr<RecordingAdsLogger> logger = std::make_shared<RecordingAdsLogger>();
    std::unique_ptr<TestMarketingSystem> system;
};

// At 0.9 s the first second is still running and nothing is sent; at 1.1 s it has ended and both
// records go out together.
TEST_F(MarketingSystemTest, RecordsAreSentOnceASecondInOrderAndCountTowardTheSession) {
    system->AddNewPaidInfo(Paid(0.01));
    system->AddNewPaidInfo(Paid(0.02));
    clock->Advance(0.9);
    EXPECT_TRUE(analytics->All().empty());
    clock->Advance(0.2);
    // Each record yields two events, ad_revenue_paid and then ad_impression, so entries 0 and 1
    // belong to 0.01 and entries 2 and 3 to 0.02.
    const auto all = analytics->All();
    ASSERT_EQ(all.size(), 4U);
    EXPECT_EQ(all[0].name, "ad_revenue_paid");
    EXPECT_EQ(all[0].type, AnalyticsType::Firebase);
    EXPECT_EQ(all[0].parameters, Paid(0.01).ADRevenuePaidParams());
    EXPECT_EQ(all[1].name, "ad_impression");
    EXPECT_EQ(all[1].parameters, Paid(0.01).ADImpressionParams());
    EXPECT_EQ(all[2].parameters, Paid(0.02).ADRevenuePaidParams());

    (void)tracker->OnPause(true, {});
    ASSERT_EQ(system->sessionRevenues.size(), 1U);
    EXPECT_DOUBLE_EQ(system->sessionRevenues[0], 0.03);
    (void)tracker->OnPause(false, {});
    (void)tracker->OnPause(true, {});
    // The resume between the two pauses is needed: a second pause without it would not count as a
    // new session end.
    ASSERT_EQ(system->sessionRevenues.size(), 2U);
    EXPECT_EQ(system->sessionRevenues[1], 0.0);  // reset at the session end
}

// The mediation SDK reports from a thread of its own: the main loop hears of the first record
// of a second only, and keeps a timer only while a record waits.
TEST_F(MarketingSystemTest, NoTimerRunsWhileNothingIsQueuedAndARecordWaitsForTheEndOfItsSecond) {
    engine::async::Scheduler& scheduler = clock->GetScheduler();
    // Stops in the middle of a second on purpose. A record queued at 2.5 s is due at 3.0 s, the
    // end of that second, not at 3.5 s, one second after it was queued.
    clock->Advance(2.5);
    EXPECT_FALSE(scheduler.NextDeadline().has_value()) << "nothing queued, yet a timer runs";
    // Atomic because the waker can run on the posting thread while this thread owns the counter.
    std::atomic<int> wakes = 0;
    scheduler.SetForeignPostWaker([&] { ++wakes; });
    std::thread sdkThread([&] {
        system->AddNewPaidInfo(Paid(0.01));
        system->AddNewPaidInfo(Paid(0.02));
    });
    // The join comes before the counter is read and the clock is moved, so both records are surely
    // queued by then.
    sdkThread.join();
    EXPECT_EQ(wakes, 1) << "only the first record wakes the main loop";
    // The clock now stands at 2.95 s; the next step takes it to 3.05 s, just past the boundary.
    clock->Advance(0.45);
    EXPECT_TRUE(analytics->All().empty()) << "the second from 2 s to 3 s has not ended";
    clock->Advance(0.1);
    EXPECT_EQ(analytics->Named("ad_revenue_paid").size(), 2U);
    clock->Frame();
    EXPECT_FALSE(scheduler.NextDeadline().has_value()) << "everything sent, yet a timer runs";
    // The waker refers to a local variable of this test, so it must be removed before the test
    // returns.
    scheduler.SetForeignPostWaker({});
}

// Duplicates are looked for only among records still waiting. The count is cumulative: 0.01 and
// 0.02 make two in the first second, and the repeated 0.01 makes three once the queue has been
// emptied.
TEST_F(MarketingSystemTest, ARecordWithTheRevenueOfOneStillQueuedIsDroppedButNotOnceThatWasSent) {
    system->AddNewPaidInfo(Paid(0.01, "NetA"));
    system->AddNewPaidInfo(Paid(0.01, "NetB"));  // same revenue within the second: dropped
    system->AddNewPaidInfo(Paid(0.02, "NetA"));
    clock->Advance(1.0);
    EXPECT_EQ(analytics->Named("ad_revenue_paid").size(), 2U);
    system->AddNewPaidInfo(Paid(0.01, "NetB"));
    clock->Advance(1.0);
    EXPECT_EQ(analytics->Named("ad_revenue_paid").size(), 3U);
}

// Revenue is added when a record is sent, not when it is queued. The 0.05 is still waiting at the
// first pause, so that session reports 0.0 and the next one reports 0.05.
TEST_F(MarketingSystemTest, RecordsQueuedWhenTheSessionEndsCountTowardTheNextSession) {
    system->AddNewPaidInfo(Paid(0.05));
    (void)tracker->OnPause(true, {});
    EXPECT_EQ(system->sessionRevenues, std::vector<double>{0.0});
    (void)tracker->OnPause(false, {});
    clock->Advance(1.0);
    (void)tracker->OnPause(true, {});
    EXPECT_EQ(system->sessionRevenues, (std::vector<double>{0.0, 0.05}));
}

// Cancelling does not flush the queue: the waiting record is never sent, and the loop leaves a
// single information line behind.
TEST_F(MarketingSystemTest, DisposeEndsTheProcessingLoopWithItsLogLine) {
    system->AddNewPaidInfo(Paid(0.05));
    system->Dispose();
    clock->Advance(2.0);
    EXPECT_TRUE(analytics->All().empty());
    EXPECT_EQ(logger->TextsAt(logger::LogLevel::Information),
              std::vector<std::string>{"Operation ProcessNewAdInfo was canceled"});
}

// An exception from the analytics sink is caught by the loop, which logs its message as an error
// and does not start again.
TEST_F(MarketingSystemTest, AnErrorWhileSendingEndsTheLoopWithTheErrorLogged) {
    analytics->onEvent = [] { throw std::runtime_error("sink down"); };
    system->AddNewPaidInfo(Paid(0.05));
    clock->Advance(1.0);
    EXPECT_EQ(logger->TextsAt(logger::LogLevel::Error), std::vector<std::string>{"sink down"});
    // The sink works again from here on, so the missing events can only come from the ended loop
    // and not from another throw.
    analytics->onEvent = nullptr;
    system->AddNewPaidInfo(Paid(0.06));
    clock->Advance(2.0);
    EXPECT_EQ(analytics->Named("ad_impression").size(), 0U);  // the loop has stopped
}

// IsEqual as the marketing system defines it (sizes, or a key of its own, and equal revenue).
struct EqualCase {
    // Used as the suffix of the generated test name, so it must be unique and made of letters,
    // digits or underscores.
    const char* name;
    AnalyticsParameters ownPaid;
    AnalyticsParameters otherPaid;
    double ownRevenue;
    double otherRevenue;
    bool equal;
};

class RevenueInfoEqualTest : public ::testing::TestWithParam<EqualCase> {};

// Both sides get the same impression parameters, which leaves the paid parameters and the revenue
// to decide the result.
TEST_P(RevenueInfoEqualTest, ComparesAsDefined) {
    const EqualCase& c = GetParam();
    const RevenueInfo own(c.ownPaid, AnalyticsParameters{{"a", 1}}, c.ownRevenue);
    const RevenueInfo other(c.otherPaid, AnalyticsParameters{{"a", 1}}, c.otherRevenue);
    EXPECT_EQ(own.IsEqual(other), c.equal);
}

// The comparison is not symmetric. With equal revenue, {x, z} against {x} is equal because the own
// key z is missing on the other side, while {x} against {x, y} is not, because the sizes differ
// and no own key is missing. With equal sizes neither keys nor values matter, as the first row
// shows.
INSTANTIATE_TEST_SUITE_P(
    Cases, RevenueInfoEqualTest,
    ::testing::Values(
        EqualCase{"SameSizeSameRevenue", {{"x", 1}}, {{"y", 2}}, 0.5, 0.5, true},
        EqualCase{"SameSizeOtherRevenue", {{"x", 1}}, {{"x", 1}}, 0.5, 0.25, false},
        EqualCase{"OwnMapHasAKeyTheOtherLacks", {{"x", 1}, {"z", 1}}, {{"x", 1}}, 0.5, 0.5, true},
        EqualCase{
            "OtherMapIsLargerWithEveryOwnKey", {{"x", 1}}, {{"x", 1}, {"y", 1}}, 0.5, 0.5, false}),
    [](const ::testing::TestParamInfo<EqualCase>& info) { return info.param.name; });

}  // namespace
}  // namespace quendle::modules::ads_service

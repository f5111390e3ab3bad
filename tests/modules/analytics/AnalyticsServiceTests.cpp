/*
 * Sends events through the real analytics service and its two real sinks, with recording fakes in
 * place of the SDKs behind them. An event carries flags that pick the sinks, and the service hands
 * it to the matching ones in registration order and writes a debug log entry. The tests read the
 * result from the fakes' lists, from a journal both fakes write to, and from the logger. A table
 * then checks the name, sinks and parameters of the ad tracking operations built on top of this.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "FakeSdks.h"
#include "modules/analytics/AnalyticsService.h"
#include "modules/analytics/AppsflyerAnalyticsElement.h"
#include "modules/analytics/FirebaseAnalyticsElement.h"
#include "support/RecordingLogger.h"

namespace {

using namespace quendle::modules::analytics;
using quendle::logger::LogLevel;
using quendle::sdk::attribution::AttributionEventValues;
using quendle::tests::FakeAnalyticsSdk;
using quendle::tests::FakeAttributionSdk;
using quendle::tests::Journal;
using quendle::tests::RecordingLogger;
using testing::ElementsAre;
using testing::IsEmpty;

// The real sinks over recording SDKs, registered attribution first.
struct Sinks {
    // Both fakes keep a pointer to this journal, so it is declared first: it exists before them
    // and is destroyed after them.
    Journal journal;
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    std::shared_ptr<FakeAttributionSdk> attribution =
        std::make_shared<FakeAttributionSdk>(&journal);
    std::shared_ptr<FakeAnalyticsSdk> analytics = std::make_shared<FakeAnalyticsSdk>(&journal);
    std::shared_ptr<IAnalyticsElement> appsflyerElement =
        std::make_shared<AppsflyerAnalyticsElement>(logger, attribution);
    std::shared_ptr<IAnalyticsElement> firebaseElement =
        std::make_shared<FirebaseAnalyticsElement>(logger, analytics);

    // Each call makes a new service over the same sinks, so records from several services in one
    // test add up in the same fakes.
    AnalyticsService Service() {
        return AnalyticsService({appsflyerElement, firebaseElement}, logger);
    }
};

TEST(AnalyticsServiceTest, AnEventReachesExactlyTheSinksItsFlagsContain) {
    struct Case {
        AnalyticsType flags;
        bool attribution;
        bool firebase;
    };
    // The row with value 0 contains no sink's flag, so the event goes nowhere and no error is
    // raised.
    for (const Case& c :
         {Case{AnalyticsType::All, true, true}, Case{AnalyticsType::Appsflyer, true, false},
          Case{AnalyticsType::Firebase, false, true},
          Case{static_cast<AnalyticsType>(0), false, false}}) {
        // Fresh fakes for every row keep the expected counts at 0 or 1.
        Sinks sinks;
        AnalyticsService service = sinks.Service();
        const AnalyticsParameters parameters{{"placement", "menu"}};
        service.SendEvent("banner_needed", &parameters, c.flags);
        EXPECT_EQ(sinks.attribution->sent.size(), c.attribution ? 1U : 0U)
            << AnalyticsTypeName(c.flags);
        EXPECT_EQ(sinks.analytics->logged.size(), c.firebase ? 1U : 0U)
            << AnalyticsTypeName(c.flags);
    }
}

TEST(AnalyticsServiceTest, SinksAreCalledInRegistrationOrder) {
    Sinks sinks;
    // Reverses the registration. The shared journal then shows analytics before attribution for e,
    // and the other way round for f, which two separate lists could not reveal.
    AnalyticsService firebaseFirst({sinks.firebaseElement, sinks.appsflyerElement}, sinks.logger);
    const AnalyticsParameters parameters;
    firebaseFirst.SendEvent("e", &parameters, AnalyticsType::All);
    sinks.Service().SendEvent("f", &parameters, AnalyticsType::All);
    EXPECT_THAT(sinks.journal,
                ElementsAre("analytics:e", "attribution:e", "attribution:f", "analytics:f"));
}

TEST(AnalyticsServiceTest, LogsEachSentEventWithItsFlagsAndParametersInMapOrder) {
    Sinks sinks;
    AnalyticsService service = sinks.Service();
    const AnalyticsParameters parameters{{"revenue", 1.5}, {"shown", true}, {"note", "1,5"}};
    // Reaches two sinks but must leave one log entry, because the entry belongs to the event and
    // not to the sink.
    service.SendEvent("ad_cumulative_roas_value", &parameters, AnalyticsType::All);
    // A null parameter pointer is accepted and logs the same heading with no lines under it.
    service.SendEvent("inter_instead_rewarded", nullptr, AnalyticsType::Appsflyer);

    // The parameters keep the order they were given in, not alphabetical order, which would put
    // note first. The number prints with a point and the flag as True, while the text 1,5 passes
    // through unchanged.
    EXPECT_THAT(sinks.logger->TextsAt(LogLevel::Debug),
                ElementsAre("[Event was sent: ad_cumulative_roas_value] -- All -- \nParams:\n"
                            "[revenue] : 1.5\n[shown] : True\n[note] : 1,5\n",
                            "[Event was sent: inter_instead_rewarded] -- Appsflyer -- \n"
                            "Params:\n"));
}

TEST(AnalyticsServiceTest, WithoutSinksNothingIsSentOrLogged) {
    auto logger = std::make_shared<RecordingLogger>();
    // With an empty sink list, even sending with all flags set leaves no log entry, so a log entry
    // means there was a sink to take the event.
    AnalyticsService service({}, logger);
    const AnalyticsParameters parameters{{"a", 1}};
    service.Init();
    service.SendEvent("e", &parameters, AnalyticsType::All);
    service.TrackBannerNeeded("menu");
    EXPECT_THAT(logger->Lines(), IsEmpty());
}

TEST(AnalyticsServiceTest, InitLogsOneLinePerSink) {
    Sinks sinks;
    sinks.Service().Init();
    // The two entries are identical, so this checks how many sinks were initialised and not in
    // which order.
    EXPECT_THAT(sinks.logger->TextsAt(LogLevel::Debug),
                ElementsAre("Init Analytics element - ", "Init Analytics element - "));
}

TEST(AnalyticsServiceTest, AnSdkFailurePropagatesToTheSender) {
    Sinks sinks;
    AnalyticsService service = sinks.Service();
    // Attribution is registered first, so its exception ends the sending before the other sink is
    // reached. The service does not swallow the error, and the empty list below depends on this
    // order.
    sinks.attribution->failWith = "sdk down";
    const AnalyticsParameters parameters;
    EXPECT_THROW(service.SendEvent("e", &parameters, AnalyticsType::All), std::runtime_error);
    EXPECT_THAT(sinks.analytics->logged, IsEmpty());
}

TEST(AdsAnalyticsTrackerTest, EachOperationSendsItsEventToItsSinks) {
    // Shared by the rows that pass a whole map through. Their lambdas capture it by reference, so
    // it must outlive the table.
    const AnalyticsParameters revenue{{"value", 0.25}, {"currency", "USD"}};
    struct Case {
        const char* operation;
        std::function<void(IAdsAnalyticsTracker&)> call;
        // Two operations share the name ad_revenue_paid: TrackAdRevenue goes to Firebase alone and
        // TrackSessionAdRevenue to attribution alone. The name does not tell them apart, so the
        // sink columns matter.
        const char* event;
        bool attribution;
        bool firebase;
        AnalyticsParameters parameters;
    };
    const std::vector<Case> cases = {
        {"TrackInterstitialCached",
         [](auto& t) { t.TrackInterstitialCached("applovin"); },
         "ad_interstitial_cashed",
         true,
         false,
         {{"network", "applovin"}}},
        {"TrackRewardedCached",
         [](auto& t) { t.TrackRewardedCached("unity"); },
         "ad_rewarded_cashed",
         true,
         false,
         {{"network", "unity"}}},
        {"TrackBannerNeeded",
         [](auto& t) { t.TrackBannerNeeded("game"); },
         "banner_needed",
         true,
         true,
         {{"placement", "game"}}},
        {"TrackInterNeeded",
         [](auto& t) { t.TrackInterNeeded("win"); },
         "inter_needed",
         true,
         true,
         {{"placement", "win"}}},
        {"TrackRewardedNeeded",
         [](auto& t) { t.TrackRewardedNeeded("hint"); },
         "rewarded_needed",
         true,
         true,
         {{"placement", "hint"}}},
        {"TrackAdRevenue", [&](auto& t) { t.TrackAdRevenue(revenue); }, "ad_revenue_paid", false,
         true, revenue},
        {"TrackSessionAdRevenue", [&](auto& t) { t.TrackSessionAdRevenue(revenue); },
         "ad_revenue_paid", true, false, revenue},
        {"TrackAdImpression", [&](auto& t) { t.TrackAdImpression(revenue); }, "ad_impression",
         false, true, revenue},
        {"TrackRewardedShow", [&](auto& t) { t.TrackRewardedShow(revenue); }, "video_show", true,
         false, revenue},
        {"TrackInterShow", [&](auto& t) { t.TrackInterShow(revenue); }, "interstitial_show", true,
         false, revenue},
        {"TrackBannerShow", [&](auto& t) { t.TrackBannerShow(revenue); }, "banner_show", true,
         false, revenue},
        {"TrackCumulativeRoas", [&](auto& t) { t.TrackCumulativeRoas(revenue); },
         "ad_cumulative_roas_value", true, true, revenue},
    };
    for (const Case& c : cases) {
        // New sinks per row, so exactly one record is expected from each sink the row names.
        Sinks sinks;
        AnalyticsService service = sinks.Service();
        c.call(service);
        // Adds the operation's name to failures below, which would otherwise all point at the same
        // lines of the loop.
        SCOPED_TRACE(c.operation);
        // Attribution receives pairs of key and text, so the expected list is built from the text
        // form of each value, in the map's order.
        AttributionEventValues expectedValues;
        for (const auto& [key, value] : c.parameters) {
            expectedValues.emplace_back(key, value.ToText());
        }
        if (c.attribution) {
            // Guards the index access below. A failure here leaves the whole test, so later rows
            // are not run.
            ASSERT_EQ(sinks.attribution->sent.size(), 1U);
            EXPECT_EQ(sinks.attribution->sent[0].name, c.event);
            EXPECT_EQ(sinks.attribution->sent[0].values, expectedValues);
        } else {
            EXPECT_THAT(sinks.attribution->sent, IsEmpty());
        }
        if (c.firebase) {
            ASSERT_EQ(sinks.analytics->logged.size(), 1U);
            EXPECT_EQ(sinks.analytics->logged[0].name, c.event);
            // The expected value comes from the sink class's own conversion, so this checks that
            // the right map arrived, not how single values are converted.
            EXPECT_EQ(sinks.analytics->logged[0].parameters,
                      FirebaseAnalyticsElement::ToParameters(c.parameters));
        } else {
            EXPECT_THAT(sinks.analytics->logged, IsEmpty());
        }
    }
}

TEST(AdsAnalyticsTrackerTest, TheSharedMapHoldsOnlyTheCurrentEventsParameter) {
    Sinks sinks;
    AnalyticsService service = sinks.Service();
    service.TrackBannerNeeded("game");
    // Placed between two placement events on purpose. If the map were not emptied each time,
    // placement would show up beside network in the second record, and network beside placement in
    // the third.
    service.TrackInterstitialCached("applovin");
    service.TrackInterNeeded("win");
    ASSERT_EQ(sinks.attribution->sent.size(), 3U);
    EXPECT_EQ(sinks.attribution->sent[1].values, (AttributionEventValues{{"network", "applovin"}}));
    EXPECT_EQ(sinks.attribution->sent[2].values, (AttributionEventValues{{"placement", "win"}}));
}

}  // namespace

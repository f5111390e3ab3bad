/*
 * Checks when the session tracker declares a session ended and what it then reports about it.
 * Short scripts of pause, focus and ad steps are played into the tracker while a subscriber counts
 * the session ends. Pause and focus loss feed one shared background state, and steps taken while
 * an ad shows leave that state alone.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "modules/ads_service/AdsSessionTracker.h"
#include "support/AdsFakes.h"

namespace quendle::modules::ads_service {
namespace {

using namespace std::chrono_literals;
using testing::FakeSessionService;
using Clock = std::chrono::system_clock;

class AdsSessionTrackerTest : public ::testing::Test {
protected:
    void SetUp() override {
        sessions->sessionNumber = 7;
        sessions->start = Clock::time_point(std::chrono::seconds(1'700'000'000));
        // The odd 0.7 s is there to show that the reported duration is cut to whole seconds and
        // not rounded up to 96.
        now = sessions->start + 95700ms;
        tracker.SessionEnd().Subscribe([this] { ++ends; });
    }

    /// "p" pause, "r" resume, "b" focus lost, "f" focus gained, "A" ad starts, "a" ad ends.
    void Play(const std::string& script) {
        for (char step : script) {
            switch (step) {
                case 'p':
                    (void)tracker.OnPause(true, {});
                    break;
                case 'r':
                    (void)tracker.OnPause(false, {});
                    break;
                case 'b':
                    (void)tracker.OnFocus(false, {});
                    break;
                case 'f':
                    (void)tracker.OnFocus(true, {});
                    break;
                case 'A':
                    tracker.SetAdsState(true);
                    break;
                case 'a':
                    tracker.SetAdsState(false);
                    break;
                default:
                    // FAIL returns from Play only, so the calling test still runs its own checks
                    // afterwards.
                    FAIL() << "unknown step " << step;
            }
        }
    }

    std::shared_ptr<FakeSessionService> sessions = std::make_shared<FakeSessionService>();
    Clock::time_point now;
    // The tracker reads the time through this callback, so changing `now` moves its clock. Both
    // `sessions` and `now` must be declared above it.
    AdsSessionTracker tracker{sessions, [this] { return now; }};
    int ends = 0;
};

struct ScriptCase {
    const char* script;
    int ends;
};

class AdsSessionScriptTest : public AdsSessionTrackerTest,
                             public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(AdsSessionScriptTest, TheFirstBackgroundTransitionWithoutAnAdEndsTheSession) {
    Play(GetParam().script);
    EXPECT_EQ(ends, GetParam().ends) << GetParam().script;
}

// In "pb" the focus loss finds the tracker already in the background and adds nothing, while in
// "pfb" the regained focus undoes the pause, so the second loss counts. In "Apap" the first pause
// is ignored because of the ad and does not mark the background, so the pause after the ad still
// ends the session.
INSTANTIATE_TEST_SUITE_P(
    Scripts, AdsSessionScriptTest,
    ::testing::Values(ScriptCase{"p", 1}, ScriptCase{"b", 1}, ScriptCase{"pb", 1},
                      ScriptCase{"bp", 1}, ScriptCase{"prp", 2}, ScriptCase{"bfb", 2},
                      ScriptCase{"pfb", 2}, ScriptCase{"r", 0}, ScriptCase{"f", 0},
                      ScriptCase{"Ap", 0}, ScriptCase{"Apb", 0}, ScriptCase{"Apap", 1},
                      // Coming back while an ad shows is ignored too: still in the background.
                      ScriptCase{"pArap", 1}),
    // The script's letters name the case.
    [](const auto& info) { return std::string(info.param.script); });

TEST_F(AdsSessionTrackerTest, TheClosedSessionReportsItsNumberStartAndWholeSecondsOfDuration) {
    // The clock already stands 95.7 s after the start, yet the duration is 0: it is filled in when
    // the session ends, not when it is asked for.
    const AdsSessionInfo before = tracker.GetSessionInfo();
    EXPECT_EQ(before.SessionDuration(), 0);
    Play("p");
    const AdsSessionInfo info = tracker.GetSessionInfo();
    EXPECT_EQ(info.SessionNum(), 7);
    EXPECT_EQ(info.SessionStart(), 1'700'000'000);
    EXPECT_EQ(info.SessionDuration(), 95);  // 95.7 s, truncated
}

}  // namespace
}  // namespace quendle::modules::ads_service

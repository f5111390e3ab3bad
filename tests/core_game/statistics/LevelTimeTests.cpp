/*
 * Checks how play time is measured and shown. The timer is handed explicit times, so its table
 * replays a list of steps and reads the result once at the end. The level clock takes its time
 * from a manual clock that the test advances, so nothing waits in real time. The text cases cover
 * rounding and the change from minutes to hours.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core_game/statistics/DurationText.h"
#include "core_game/statistics/LevelClock.h"
#include "core_game/statistics/LevelTimer.h"
#include "engine/async/ManualClock.h"

namespace quendle::core_game::statistics {
namespace {

/// A step of the timer's life: what happens at which time.
struct Step {
    enum Kind { Start, Pause, Resume } kind;
    double at;
};

// Steps are listed in time order, and readAt is never earlier than the last of them.
struct TimerCase {
    const char* name;
    std::vector<Step> steps;
    double readAt;
    double expected;
};

class LevelTimerTest : public ::testing::TestWithParam<TimerCase> {};

TEST_P(LevelTimerTest, CountsFromTheStartLeavingOutThePauses) {
    LevelTimer timer;
    for (const Step& step : GetParam().steps) {
        switch (step.kind) {
            case Step::Start:
                timer.Start(step.at);
                break;
            case Step::Pause:
                timer.Pause(step.at);
                break;
            case Step::Resume:
                timer.Resume(step.at);
                break;
        }
    }
    EXPECT_DOUBLE_EQ(timer.Seconds(GetParam().readAt), GetParam().expected);
}

// OnePause counts 10 to 20 and 80 to 85, giving 15. A second pause changes nothing: 4 + (12 - 10)
// = 6. A pause made before the start still holds, so counting begins at the resume: 33 - 30 = 3.
// Starting again while paused drops the earlier 3 seconds and stays paused until 8, giving 10 - 8
// = 2.
INSTANTIATE_TEST_SUITE_P(
    Lives, LevelTimerTest,
    ::testing::Values(
        TimerCase{"NotStarted", {}, 50, 0}, TimerCase{"Running", {{Step::Start, 10}}, 25, 15},
        TimerCase{"OnePause", {{Step::Start, 10}, {Step::Pause, 20}, {Step::Resume, 80}}, 85, 15},
        TimerCase{"ReadWhilePaused", {{Step::Start, 0}, {Step::Pause, 4}}, 100, 4},
        TimerCase{"PausedTwiceResumedOnce",
                  {{Step::Start, 0}, {Step::Pause, 4}, {Step::Pause, 9}, {Step::Resume, 10}},
                  12,
                  6},
        TimerCase{"PausedBeforeTheStart",
                  {{Step::Pause, 1}, {Step::Start, 2}, {Step::Resume, 30}},
                  33,
                  3},
        TimerCase{"ResumedWithoutAPause", {{Step::Start, 5}, {Step::Resume, 9}}, 10, 5},
        TimerCase{"StartedAgain",
                  {{Step::Start, 0}, {Step::Pause, 3}, {Step::Start, 7}, {Step::Resume, 8}},
                  10,
                  2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelClock, TimesInGameTimeAndStopsInTheBackground) {
    engine::async::ManualClock clock;
    LevelClock level(clock.Clock());
    clock.Advance(2.0);
    EXPECT_FALSE(level.Started());
    EXPECT_DOUBLE_EQ(level.Seconds(), 0.0);
    level.Start();
    clock.Advance(3.0);
    // Three seconds are on the clock here. The 60 in the background are left out and 1.5 follow
    // the return, which makes 4.5.
    ASSERT_TRUE(level.OnPause(true, {}).IsCompletedSuccessfully());
    clock.Advance(60.0);
    ASSERT_TRUE(level.OnPause(false, {}).IsCompletedSuccessfully());
    clock.Advance(1.5);
    EXPECT_NEAR(level.Seconds(), 4.5, 1e-9);

    // Game time runs slower under a time scale, and so does the level's.
    clock.SetTimeScale(0.5);
    // Two seconds at half speed add one: 4.5 + 1 = 5.5.
    clock.Advance(2.0);
    EXPECT_NEAR(level.Seconds(), 5.5, 1e-9);
}

TEST(DurationText, WholeSecondsAsMinutesOrHours) {
    // Rounding comes before the split into units: 59.6 becomes 60 and reads 1:00, while 3599.4
    // becomes 3599 and stays below the hour form. 36061 is 10 hours and 61 seconds. Negative and
    // NaN input reads as zero.
    const std::pair<double, const char*> cases[] = {
        {0, "0:00"},    {7.4, "0:07"},          {7.5, "0:08"},     {59.6, "1:00"},
        {750, "12:30"}, {3599.4, "59:59"},      {3600, "1:00:00"}, {36061, "10:01:01"},
        {-5, "0:00"},   {std::nan(""), "0:00"},
    };
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(DurationText(seconds), text) << seconds;
    }
}

}  // namespace
}  // namespace quendle::core_game::statistics

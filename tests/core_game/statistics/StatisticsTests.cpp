/*
 * Checks the rules for wins, times and runs in memory, without storage. Most cases are short
 * histories replayed event by event into a fresh object, whose figures are then compared with the
 * table. Each history is also sent through its record and continued, to show that the record holds
 * the full state. Separate tests cover several board sizes and records with impossible runs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core_game/statistics/Statistics.h"

namespace quendle::core_game::statistics {
namespace {

/// One event of a player's history: a win on a board size after some seconds, or a failed
/// check (size 0).
struct Event {
    int size;
    double seconds;
};
// Size 0 marks the failed check, so a history must not use it for a win. The seconds are ignored.
constexpr Event Fail{0, 0};
constexpr Event Win3(double seconds) {
    return {3, seconds};
}

struct HistoryCase {
    const char* name;
    std::vector<Event> history;
    int won3;
    std::optional<double> best3;
    std::optional<double> median3;
    int currentRun;
    int longestRun;
};

// Replays the events from first to last. The order matters, because a failed check affects the win
// that comes after it.
Statistics Play(const std::vector<Event>& history) {
    Statistics statistics;
    for (const Event& event : history) {
        if (event.size == 0) {
            statistics.RecordFailedCheck();
        } else {
            statistics.RecordWin(event.size, event.seconds);
        }
    }
    return statistics;
}

class StatisticsHistoryTest : public ::testing::TestWithParam<HistoryCase> {};

TEST_P(StatisticsHistoryTest, WinsTimesAndRunsFollowTheHistory) {
    const HistoryCase& c = GetParam();
    const Statistics statistics = Play(c.history);
    EXPECT_EQ(statistics.Won(3), c.won3);
    EXPECT_EQ(statistics.BestSeconds(3), c.best3);
    EXPECT_EQ(statistics.MedianSeconds(3), c.median3);
    EXPECT_EQ(statistics.CurrentRun(), c.currentRun);
    EXPECT_EQ(statistics.LongestRun(), c.longestRun);

    // The record read back gives the same statistics, and goes on the same way.
    Statistics reread(statistics.Record());
    // The extra win exposes state that the getters do not show. After a history ending in a failed
    // check it must leave the run at 0 on both sides; a record that lost the pending failure would
    // give 1.
    Statistics played = statistics;
    reread.RecordWin(3, 1.0);
    played.RecordWin(3, 1.0);
    EXPECT_EQ(reread.CurrentRun(), played.CurrentRun());
    EXPECT_EQ(reread.LongestRun(), played.LongestRun());
    EXPECT_EQ(reread.MedianSeconds(3), played.MedianSeconds(3));
}

// In the case with one fail the run goes 1, 2, 0, 0, 1, so the longest is 2, and the median of 5,
// 6, 7, 8 is (6 + 7) / 2 = 6.5. Two fails before one win are both settled by that win, which
// leaves 0. Times are ordered for the median, as 50, 10, 30 gives 30. Negative and infinite times
// still count as wins, with 0 seconds.
INSTANTIATE_TEST_SUITE_P(
    Histories, StatisticsHistoryTest,
    ::testing::Values(
        HistoryCase{"Nothing", {}, 0, std::nullopt, std::nullopt, 0, 0},
        HistoryCase{"OneWin", {Win3(42)}, 1, 42.0, 42.0, 1, 1},
        HistoryCase{
            "OddCountMedianIsTheMiddle", {Win3(50), Win3(10), Win3(30)}, 3, 10.0, 30.0, 3, 3},
        HistoryCase{"EvenCountMedianIsTheMeanOfTheMiddleTwo",
                    {Win3(40), Win3(10), Win3(20), Win3(90)},
                    4,
                    10.0,
                    30.0,
                    4,
                    4},
        // The failed level's own win starts no run; the next clean one does.
        HistoryCase{"AFailEndsTheRunAndItsLevelCountsForNone",
                    {Win3(5), Win3(6), Fail, Win3(7), Win3(8)},
                    4,
                    5.0,
                    6.5,
                    1,
                    2},
        HistoryCase{"TwoFailsInOneLevel", {Win3(5), Fail, Fail, Win3(9)}, 2, 5.0, 7.0, 0, 1},
        HistoryCase{"TheLongestRunOutlivesABreak",
                    {Win3(1), Win3(1), Win3(1), Fail, Win3(1), Win3(1), Win3(1), Win3(1), Fail},
                    7,
                    1.0,
                    1.0,
                    0,
                    3},
        HistoryCase{"AFailBeforeAnyWin", {Fail}, 0, std::nullopt, std::nullopt, 0, 0},
        HistoryCase{"ANegativeOrEndlessTimeCountsAsZero",
                    {Win3(-3), Win3(std::numeric_limits<double>::infinity())},
                    2,
                    0.0,
                    0.0,
                    2,
                    2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Statistics, EachBoardSizeKeepsItsOwnWinsAndTimes) {
    Statistics statistics;
    statistics.RecordWin(3, 20);
    statistics.RecordWin(5, 300);
    statistics.RecordWin(5, 200);
    EXPECT_EQ(statistics.Won(3), 1);
    EXPECT_EQ(statistics.Won(4), 0);
    EXPECT_EQ(statistics.Won(5), 2);
    // A size without wins has no best time at all, which keeps it apart from a real time of 0.
    EXPECT_EQ(statistics.BestSeconds(4), std::nullopt);
    EXPECT_EQ(statistics.BestSeconds(5), 200.0);
    // The mean of 200 and 300; the 20 seconds on size 3 stay out of it.
    EXPECT_EQ(statistics.MedianSeconds(5), 250.0);
    EXPECT_EQ(statistics.MedianSeconds(3), 20.0);
    EXPECT_EQ(statistics.CurrentRun(), 3) << "a run counts the wins of every size";
}

TEST(Statistics, AStoredRecordWithRunsOutOfOrderIsMadeConsistent) {
    StatisticsRecord record;
    // A current run of 6 cannot exceed the longest, so loading raises the longest from 2 to 6. A
    // negative current run is loaded as 0.
    record.CurrentRun = 6;
    record.LongestRun = 2;
    EXPECT_EQ(Statistics(record).LongestRun(), 6);
    record.CurrentRun = -4;
    EXPECT_EQ(Statistics(record).CurrentRun(), 0);
}

}  // namespace
}  // namespace quendle::core_game::statistics

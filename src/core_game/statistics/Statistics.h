#pragma once

#include <optional>

#include "core_game/statistics/StatisticsRecord.h"

namespace quendle::core_game::statistics {

/// The rules of the player's statistics over one record: what a win and a failed check change,
/// and what the statistics page shows (levels won, best and median time per board size, the
/// current and the longest run of levels won without a failed check).
///
/// A failed check ends the current run at once, and the win of that level starts no new one;
/// every other win lengthens the run. Times are seconds of game time. Not thread-safe.
class Statistics {
public:
    Statistics() = default;
    explicit Statistics(StatisticsRecord record);

    /// A level of `boardSize` won after `seconds` (a negative or non-finite time counts as 0).
    void RecordWin(int boardSize, double seconds);
    /// A check of the full board found a wrong number.
    void RecordFailedCheck();

    [[nodiscard]] int Won(int boardSize) const;
    /// The shortest time of a win on `boardSize`; none without one.
    [[nodiscard]] std::optional<double> BestSeconds(int boardSize) const;
    /// The median time of the wins on `boardSize` (the mean of the two middle ones for an even
    /// count); none without one.
    [[nodiscard]] std::optional<double> MedianSeconds(int boardSize) const;
    [[nodiscard]] int CurrentRun() const { return _record.CurrentRun; }
    [[nodiscard]] int LongestRun() const { return _record.LongestRun; }

    [[nodiscard]] const StatisticsRecord& Record() const { return _record; }

private:
    const std::vector<double>* TimesOf(int boardSize) const;

    StatisticsRecord _record;
};

}  // namespace quendle::core_game::statistics

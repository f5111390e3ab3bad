/*
 * Applies wins and failed checks to one record and derives the displayed figures from its stored
 * times on request. The times sit in one list per board size, keyed by the size as text.
 */
#include "core_game/statistics/Statistics.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace quendle::core_game::statistics {

Statistics::Statistics(StatisticsRecord record) : _record(std::move(record)) {
    // The order matters: the current run is clamped first, then the longest is raised to at least
    // that. A loaded 5 and 3 become 5 and 5.
    _record.CurrentRun = std::max(0, _record.CurrentRun);
    _record.LongestRun = std::max(_record.CurrentRun, _record.LongestRun);
}

void Statistics::RecordWin(int boardSize, double seconds) {
    const double time = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0;
    _record.WinSeconds[std::to_string(boardSize)].push_back(time);
    // After a failed check the run is 0; the win of that level leaves it there and clears the
    // flag, so the next win makes it 1.
    if (!_record.LevelFailed) {
        ++_record.CurrentRun;
        _record.LongestRun = std::max(_record.LongestRun, _record.CurrentRun);
    }
    _record.LevelFailed = false;
}

void Statistics::RecordFailedCheck() {
    _record.CurrentRun = 0;
    _record.LevelFailed = true;
}

const std::vector<double>* Statistics::TimesOf(int boardSize) const {
    const auto found = _record.WinSeconds.find(std::to_string(boardSize));
    // Gives null for an empty list as well as a missing one, so callers may read elements without
    // checking the size.
    return found == _record.WinSeconds.end() || found->second.empty() ? nullptr : &found->second;
}

int Statistics::Won(int boardSize) const {
    const std::vector<double>* times = TimesOf(boardSize);
    return times == nullptr ? 0 : static_cast<int>(times->size());
}

std::optional<double> Statistics::BestSeconds(int boardSize) const {
    const std::vector<double>* times = TimesOf(boardSize);
    if (times == nullptr) {
        return std::nullopt;
    }
    return *std::min_element(times->begin(), times->end());
}

std::optional<double> Statistics::MedianSeconds(int boardSize) const {
    const std::vector<double>* times = TimesOf(boardSize);
    if (times == nullptr) {
        return std::nullopt;
    }
    // Sorts a copy, as the record keeps the times in the order they were won.
    std::vector<double> sorted = *times;
    std::sort(sorted.begin(), sorted.end());
    // For 10, 20, 30 and 50 the middle is 2, so the result is the mean of 20 and 30, 25.
    const std::size_t middle = sorted.size() / 2;
    if (sorted.size() % 2 == 1) {
        return sorted[middle];
    }
    return (sorted[middle - 1] + sorted[middle]) / 2;
}

}  // namespace quendle::core_game::statistics

#pragma once

#include <boost/describe/class.hpp>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace quendle::core_game::statistics {

/// The player's statistics, stored as field JSON under `StatisticsRecord::StorageKey` beside the
/// progress: {"WinSeconds":{"3":[41.5,30.25],"4":[120]},"CurrentRun":2,"LongestRun":5,
/// "LevelFailed":false}. Members missing from a stored text keep these defaults.
struct StatisticsRecord {
    static constexpr const char* StorageKey = "Statistics";

    /// The game time of every level won, in seconds, by board size ("3", "4", "5"), in the
    /// order won.
    std::map<std::string, std::vector<double>> WinSeconds;
    /// Levels won in a row without a failed check, up to now, and the most ever.
    std::int32_t CurrentRun = 0;
    std::int32_t LongestRun = 0;
    /// Whether a check has failed in the level being played (its win then starts no run).
    bool LevelFailed = false;
};

BOOST_DESCRIBE_STRUCT(StatisticsRecord, (), (WinSeconds, CurrentRun, LongestRun, LevelFailed))

}  // namespace quendle::core_game::statistics

#pragma once

#include "core_game/statistics/Statistics.h"

namespace quendle::core_game::statistics {

/// The player's statistics for the whole run, kept with the progress: every record is written
/// at once. Main thread only.
class IStatisticsService {
public:
    virtual ~IStatisticsService() = default;

    virtual const Statistics& Current() = 0;
    /// A level of `boardSize` won after `seconds` of game time.
    virtual void RecordWin(int boardSize, double seconds) = 0;
    virtual void RecordFailedCheck() = 0;
    /// Empties the statistics and writes them so (the level's own deletion of the player's data).
    virtual void Clear() = 0;
};

}  // namespace quendle::core_game::statistics

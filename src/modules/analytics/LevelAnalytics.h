#pragma once

#include <memory>
#include <string>

#include "modules/analytics/AnalyticsLevelType.h"
#include "modules/analytics/IAnalyticsService.h"

namespace quendle::modules::analytics {

/// The game's level events, sent to the game's sinks (AnalyticsConstants::CommonAnalyticsType).
class LevelAnalytics {
public:
    explicit LevelAnalytics(std::shared_ptr<IAnalyticsService> analyticsService);

    /// "g_start_level" with "level_type", "level_order", "balance_id", "placement", "is_fake".
    void SendStartLevelEvent(bool isOutOfRangeLevel, AnalyticsLevelType levelType,
                             const std::string& placement, int levelNumber,
                             const std::string& levelId);
    /// "g_finish_level" with "level_type", "level_order", "balance_id", "is_fake", "sec_count".
    void SendFinishLevelEvent(bool isOutOfRangeLevel, AnalyticsLevelType levelType, int levelNumber,
                              const std::string& levelId, int timeInLevel);
    /// "g_hint_used" with "level_order" and "hint_step" (1: a line marked, 2: a cell explained,
    /// 3: a cell filled).
    void SendHintUsedEvent(int levelNumber, int hintStep);

private:
    std::shared_ptr<IAnalyticsService> _analyticsService;
};

}  // namespace quendle::modules::analytics

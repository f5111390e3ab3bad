/*
 * Builds a fixed set of named parameters for each level event and passes it to the analytics
 * service with the game's common choice of sinks. Each method makes its own map and sends it
 * within the call, so no state is kept between events and the methods need no order.
 */
#include "modules/analytics/LevelAnalytics.h"

#include <utility>

#include "modules/analytics/AnalyticsConstants.h"

namespace quendle::modules::analytics {

LevelAnalytics::LevelAnalytics(std::shared_ptr<IAnalyticsService> analyticsService)
    : _analyticsService(std::move(analyticsService)) {}

void LevelAnalytics::SendStartLevelEvent(bool isOutOfRangeLevel, AnalyticsLevelType levelType,
                                         const std::string& placement, int levelNumber,
                                         const std::string& levelId) {
    // The map lives on the stack and is passed by address, which is enough because the service
    // uses it only during the call.
    const AnalyticsParameters parameters{
        {"level_type", levelType}, {"level_order", levelNumber},   {"balance_id", levelId},
        {"placement", placement},  {"is_fake", isOutOfRangeLevel},
    };
    _analyticsService->SendEvent("g_start_level", &parameters,
                                 AnalyticsConstants::CommonAnalyticsType);
}

void LevelAnalytics::SendFinishLevelEvent(bool isOutOfRangeLevel, AnalyticsLevelType levelType,
                                          int levelNumber, const std::string& levelId,
                                          int timeInLevel) {
    const AnalyticsParameters parameters{
        {"level_type", levelType},      {"level_order", levelNumber}, {"balance_id", levelId},
        {"is_fake", isOutOfRangeLevel}, {"sec_count", timeInLevel},
    };
    // An error raised by a sink's SDK passes through here to the caller, as nothing catches it.
    _analyticsService->SendEvent("g_finish_level", &parameters,
                                 AnalyticsConstants::CommonAnalyticsType);
}

void LevelAnalytics::SendHintUsedEvent(int levelNumber, int hintStep) {
    const AnalyticsParameters parameters{
        {"level_order", levelNumber},
        {"hint_step", hintStep},
    };
    // The step is sent as given, with no range check.
    _analyticsService->SendEvent("g_hint_used", &parameters,
                                 AnalyticsConstants::CommonAnalyticsType);
}

}  // namespace quendle::modules::analytics

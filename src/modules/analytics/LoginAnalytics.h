#pragma once

#include <memory>
#include <string>

#include "modules/analytics/IAnalyticsService.h"

namespace quendle::modules::analytics {

/// The game's login event, sent to the game's sinks (AnalyticsConstants::CommonAnalyticsType).
class LoginAnalytics {
public:
    explicit LoginAnalytics(std::shared_ptr<IAnalyticsService> analyticsService);

    /// "app_login" with "split_id", "user_id" and "locale_name".
    void SendAppLoginEvent(int splitId, int userId, const std::string& localeName);

private:
    std::shared_ptr<IAnalyticsService> _analyticsService;
};

}  // namespace quendle::modules::analytics

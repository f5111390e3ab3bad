/*
 * Packs the login data into one parameter map and sends it synchronously through the analytics
 * service.
 */
#include "modules/analytics/LoginAnalytics.h"

#include <utility>

#include "modules/analytics/AnalyticsConstants.h"

namespace quendle::modules::analytics {

LoginAnalytics::LoginAnalytics(std::shared_ptr<IAnalyticsService> analyticsService)
    : _analyticsService(std::move(analyticsService)) {}

void LoginAnalytics::SendAppLoginEvent(int splitId, int userId, const std::string& localeName) {
    // The values go in unchecked and unaltered, and the map needs to live only until SendEvent
    // returns.
    const AnalyticsParameters parameters{
        {"split_id", splitId},
        {"user_id", userId},
        {"locale_name", localeName},
    };
    _analyticsService->SendEvent("app_login", &parameters, AnalyticsConstants::CommonAnalyticsType);
}

}  // namespace quendle::modules::analytics

/*
 * Gates events by sink kind before they reach a sink's own sending code, which never sees an event
 * not meant for it.
 */
#include "modules/analytics/AnalyticsElement.h"

#include <utility>

namespace quendle::modules::analytics {

AnalyticsElement::AnalyticsElement(std::shared_ptr<logger::ILogger> logger)
    : _logger(std::move(logger)) {}

void AnalyticsElement::SendEvent(std::string_view eventName, const AnalyticsParameters* parameters,
                                 analytics::AnalyticsType analyticsType) {
    // All (3) reaches a Firebase (1) sink because 3 & 1 is 1; Appsflyer (2) does not, as 2 & 1 is
    // 0.
    if (Contains(analyticsType, AnalyticsType())) {
        InternalSendEvent(eventName, parameters);
    }
}

}  // namespace quendle::modules::analytics

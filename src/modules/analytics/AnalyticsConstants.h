#pragma once

#include "modules/analytics/AnalyticsType.h"

namespace quendle::modules::analytics {

struct AnalyticsConstants {
    /// The sinks of the game's own events.
    static constexpr AnalyticsType CommonAnalyticsType = AnalyticsType::Appsflyer;
};

}  // namespace quendle::modules::analytics

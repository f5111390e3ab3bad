#pragma once

#include <string_view>
#include <vector>

#include "sdk/analytics/AnalyticsParameter.h"

namespace quendle::sdk::analytics {

/// The analytics SDK's event logging: what our code calls of it. Main thread only.
class IAnalyticsSdk {
public:
    virtual ~IAnalyticsSdk() = default;

    /// Logs one event with its typed parameters, in the given order.
    virtual void LogEvent(std::string_view eventName,
                          const std::vector<AnalyticsParameter>& parameters) = 0;
};

}  // namespace quendle::sdk::analytics

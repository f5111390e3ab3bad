#pragma once

#include <string_view>

#include "modules/analytics/AnalyticsParameters.h"
#include "modules/analytics/AnalyticsType.h"

namespace quendle::modules::analytics {

/// One analytics sink: the adapter from an event to one SDK.
class IAnalyticsElement {
public:
    virtual ~IAnalyticsElement() = default;

    /// Passes the event to the SDK when `analyticsType` contains this sink's kind; does nothing
    /// otherwise. `parameters` as in IAnalyticsService::SendEvent.
    virtual void SendEvent(std::string_view eventName, const AnalyticsParameters* parameters,
                           analytics::AnalyticsType analyticsType) = 0;
};

}  // namespace quendle::modules::analytics

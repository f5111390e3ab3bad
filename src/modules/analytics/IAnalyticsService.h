#pragma once

#include <string_view>

#include "modules/analytics/AnalyticsParameters.h"
#include "modules/analytics/AnalyticsType.h"

namespace quendle::modules::analytics {

/// The one way the product sends analytics events: each event goes to the sinks whose kind the
/// caller selects. Main thread; events are sent in the caller's call.
class IAnalyticsService {
public:
    virtual ~IAnalyticsService() = default;

    /// Logs one line per registered sink; no start-up call is needed before sending.
    virtual void Init() = 0;
    /// Sends `eventName` with `parameters` (not owned, used only during the call; null: the
    /// event has no parameter map, which only the attribution sink accepts) to every sink whose
    /// kind `analyticsType` contains. An error raised by a sink's SDK propagates to the caller.
    virtual void SendEvent(std::string_view eventName, const AnalyticsParameters* parameters,
                           AnalyticsType analyticsType) = 0;
};

}  // namespace quendle::modules::analytics

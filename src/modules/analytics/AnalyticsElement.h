#pragma once

#include <memory>
#include <string_view>

#include "logger/ILogger.h"
#include "modules/analytics/IAnalyticsElement.h"

namespace quendle::modules::analytics {

/// The base of every sink: it filters events by the sink's kind and hands the rest to
/// InternalSendEvent.
class AnalyticsElement : public IAnalyticsElement {
public:
    explicit AnalyticsElement(std::shared_ptr<logger::ILogger> logger);

    /// The kind of this sink.
    virtual analytics::AnalyticsType AnalyticsType() const = 0;

    void SendEvent(std::string_view eventName, const AnalyticsParameters* parameters,
                   analytics::AnalyticsType analyticsType) final;

protected:
    /// Sends an event this sink is meant to receive; SDK errors are not caught.
    virtual void InternalSendEvent(std::string_view eventName,
                                   const AnalyticsParameters* parameters) = 0;

    std::shared_ptr<logger::ILogger> _logger;
};

}  // namespace quendle::modules::analytics

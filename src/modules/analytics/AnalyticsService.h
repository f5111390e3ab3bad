#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "logger/ILogger.h"
#include "modules/analytics/AnalyticsParameters.h"
#include "modules/analytics/IAdsAnalyticsTracker.h"
#include "modules/analytics/IAnalyticsElement.h"
#include "modules/analytics/IAnalyticsService.h"

namespace quendle::modules::analytics {

/// Fans every event out to the registered sinks, in registration order, and logs it at debug
/// level. Also the ads analytics tracker. Main thread only.
class AnalyticsService final : public IAnalyticsService, public IAdsAnalyticsTracker {
public:
    AnalyticsService(std::vector<std::shared_ptr<IAnalyticsElement>> analyticsElements,
                     std::shared_ptr<logger::ILogger> logger);

    void Init() override;
    /// With no sink registered, neither sends nor logs.
    void SendEvent(std::string_view eventName, const AnalyticsParameters* parameters,
                   AnalyticsType analyticsType) override;

    void TrackInterstitialCached(std::string_view network) override;
    void TrackRewardedCached(std::string_view network) override;
    void TrackBannerNeeded(std::string_view placement) override;
    void TrackInterNeeded(std::string_view placement) override;
    void TrackRewardedNeeded(std::string_view placement) override;
    void TrackAdRevenue(const AnalyticsParameters& parameters) override;
    void TrackSessionAdRevenue(const AnalyticsParameters& parameters) override;
    void TrackAdImpression(const AnalyticsParameters& parameters) override;
    void TrackRewardedShow(const AnalyticsParameters& parameters) override;
    void TrackInterShow(const AnalyticsParameters& parameters) override;
    void TrackBannerShow(const AnalyticsParameters& parameters) override;
    void TrackCumulativeRoas(const AnalyticsParameters& parameters) override;

private:
    /// Sends `eventName` with the shared map holding only `key` = `value`.
    void SendSingle(std::string_view eventName, std::string_view key, std::string_view value,
                    AnalyticsType analyticsType);

    std::vector<std::shared_ptr<IAnalyticsElement>> _analyticsElements;
    std::shared_ptr<logger::ILogger> _logger;
    // Reused by the network and placement events: cleared and refilled for each one.
    AnalyticsParameters _parametersDictionary;
};

}  // namespace quendle::modules::analytics

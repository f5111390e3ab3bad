#pragma once

#include <string_view>

#include "modules/analytics/AnalyticsParameters.h"

namespace quendle::modules::analytics {

/// The analytics events of the advertising subsystem, one fixed event name and choice of sinks
/// per operation. The maps are used only during the call. Main thread only (the placement and
/// network events share one reusable map).
class IAdsAnalyticsTracker {
public:
    virtual ~IAdsAnalyticsTracker() = default;

    /// "ad_interstitial_cashed" with "network", to the attribution sink.
    virtual void TrackInterstitialCached(std::string_view network) = 0;
    /// "ad_rewarded_cashed" with "network", to the attribution sink.
    virtual void TrackRewardedCached(std::string_view network) = 0;
    /// "banner_needed" with "placement", to both sinks.
    virtual void TrackBannerNeeded(std::string_view placement) = 0;
    /// "inter_needed" with "placement", to both sinks.
    virtual void TrackInterNeeded(std::string_view placement) = 0;
    /// "rewarded_needed" with "placement", to both sinks.
    virtual void TrackRewardedNeeded(std::string_view placement) = 0;
    /// "ad_revenue_paid" to the analytics sink.
    virtual void TrackAdRevenue(const AnalyticsParameters& parameters) = 0;
    /// "ad_revenue_paid" to the attribution sink (the revenue of one ads session).
    virtual void TrackSessionAdRevenue(const AnalyticsParameters& parameters) = 0;
    /// "ad_impression" to the analytics sink.
    virtual void TrackAdImpression(const AnalyticsParameters& parameters) = 0;
    /// "video_show" to the attribution sink.
    virtual void TrackRewardedShow(const AnalyticsParameters& parameters) = 0;
    /// "interstitial_show" to the attribution sink.
    virtual void TrackInterShow(const AnalyticsParameters& parameters) = 0;
    /// "banner_show" to the attribution sink.
    virtual void TrackBannerShow(const AnalyticsParameters& parameters) = 0;
    /// "ad_cumulative_roas_value" to both sinks.
    virtual void TrackCumulativeRoas(const AnalyticsParameters& parameters) = 0;
};

}  // namespace quendle::modules::analytics

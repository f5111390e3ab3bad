/*
 * Keeps the advertising event names as compile-time constants. The views point at string literals,
 * so they stay valid for the whole run and can be passed on without copying.
 */
#pragma once

#include <string_view>

namespace quendle::modules::analytics {

/// Names of the advertising events.
struct EventsNames {
    // The spelling "cashed" is part of the name as sent; changing it would make the sinks receive
    // a different event.
    static constexpr std::string_view ADRewardedCashed = "ad_rewarded_cashed";
    static constexpr std::string_view ADInterstitialCashed = "ad_interstitial_cashed";
    static constexpr std::string_view BannerNeeded = "banner_needed";
    static constexpr std::string_view InterNeeded = "inter_needed";
    static constexpr std::string_view RewardedNeeded = "rewarded_needed";
    // IAdsAnalyticsTracker uses this name for two operations, told apart by the sink they address.
    static constexpr std::string_view ADRevenuePaid = "ad_revenue_paid";
    static constexpr std::string_view ADImpression = "ad_impression";
    static constexpr std::string_view VideoShow = "video_show";
    static constexpr std::string_view InterstitialShow = "interstitial_show";
    static constexpr std::string_view BannerShow = "banner_show";
    static constexpr std::string_view ADCumulativeRoasValue = "ad_cumulative_roas_value";
};

}  // namespace quendle::modules::analytics

#pragma once

#include <string_view>

namespace quendle::modules::analytics {

/// Keys and values of the analytics vocabulary. Only the keys of the event catalogue are sent
/// by this product; the others are declared for the studio's other games.
struct AnalyticsKeys {
    static constexpr std::string_view DailyIAPRevenue = "daily_iap_revenue";
    static constexpr std::string_view DailyAdsRevenue = "daily_ads_revenue_key";

    struct Params {
        static constexpr std::string_view FailedNoAdsCount = "no_ads_fail";
        static constexpr std::string_view FailedNoInetCount = "no_inet_fail";
        static constexpr std::string_view Latency = "latency";
        static constexpr std::string_view Placement = "placement";
        static constexpr std::string_view CountShowInterstitial = "count";
        static constexpr std::string_view CountShowVideo = "count";
        static constexpr std::string_view NetworkName = "network_name";
    };

    struct Values {
        static constexpr std::string_view NoInternet = "no_internet";
        static constexpr std::string_view NoAds = "no_ads";
        static constexpr std::string_view AdsRemoved = "ads_removed";
        static constexpr std::string_view PremiumActive = "premium_active";
    };
};

}  // namespace quendle::modules::analytics

#pragma once

#include <memory>
#include <string_view>

#include "modules/ads_service/AdsElementsCompareConfig.h"
#include "modules/ads_service/IAdsElement.h"
#include "modules/analytics/IAnalyticsService.h"

namespace quendle::modules::ads_service {

/// Decides which element serves a show request: the one asked for, or the other full-screen
/// element (the interstitial for a rewarded request, the rewarded video otherwise) as the
/// selection config says. Only a rewarded request served by the interstitial is reported to
/// analytics, and only when `ShowSelectAnalytics` is on. Main thread.
class AdsElementsComparer {
public:
    static constexpr std::string_view UsdCurrencyId = "USD";

    AdsElementsComparer(AdsElementsCompareConfig config,
                        std::shared_ptr<analytics::IAnalyticsService> analyticsService,
                        std::shared_ptr<IAdsElement> interstitial,
                        std::shared_ptr<IAdsElement> rewarded);

    void SetConfig(AdsElementsCompareConfig config) { _config = config; }

    /// The element to show for a request for `called`: the other one when `SelectActiveAds` is on,
    /// `called` is not ready and the other is; the other one when `SelectProfitable` is on, both
    /// are ready and the other's revenue is strictly greater; `called` otherwise.
    std::shared_ptr<IAdsElement> GetActiveAds(const std::shared_ptr<IAdsElement>& called);

private:
    std::shared_ptr<IAdsElement> TakeCompareElement(const IAdsElement& called) const;
    bool ReportsSelection(const IAdsElement& called, const IAdsElement& actual) const;
    void SendActiveSelection(const IAdsElement& called, const IAdsElement& actual);
    void SendProfitableSelection(const IAdsElement& called, const IAdsElement& actual);

    std::shared_ptr<analytics::IAnalyticsService> _analyticsService;
    std::shared_ptr<IAdsElement> _interstitial;
    std::shared_ptr<IAdsElement> _rewarded;
    AdsElementsCompareConfig _config;
};

}  // namespace quendle::modules::ads_service

#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "modules/ads_mediation/SdkSubscriptions.h"
#include "modules/ads_service/BaseMarketingEventsSystem.h"
#include "modules/ads_service/MainThreadHandOff.h"
#include "sdk/ad_mediation/IAdMediationSdk.h"

namespace quendle::modules::ads_mediation {

/// The marketing events of the mediation SDK: "ad_interstitial_cashed" / "ad_rewarded_cashed"
/// when an ad loads, a revenue and an impression record for every paid impression of any
/// format, and at the end of an ads session with revenue the session's "ad_revenue_paid" to
/// the attribution sink. The paid-impression callbacks are handled on the SDK's thread (they
/// only queue a record, under the queue's lock, and pass a gate that Dispose closes, so none is
/// inside the system once it is disposed); the loaded callbacks are handed over to the main
/// thread, where the analytics are sent.
class ApplovinMarketingEventsSystem final : public ads_service::BaseMarketingEventsSystem {
public:
    static constexpr std::string_view ADPlatform = "AppLovin";
    static constexpr std::string_view UsdCurrencyId = "USD";
    static constexpr std::string_view AfRevenue = "af_revenue";
    static constexpr std::string_view SessionId = "session_id";
    static constexpr std::string_view SessionStartTime = "session_start_time";
    static constexpr std::string_view SessionDurationSec = "session_duration_sec";

    ApplovinMarketingEventsSystem(
        std::shared_ptr<analytics::IAdsAnalyticsTracker> adsAnalyticsTracker,
        std::shared_ptr<ads_service::AdsSessionTracker> adsSessionTracker,
        std::shared_ptr<ads_service::IAdsLogger> adsLogger,
        std::shared_ptr<sdk::ad_mediation::IAdMediationSdk> sdk);
    ~ApplovinMarketingEventsSystem() override;

    void Init() override;
    void Dispose() override;

    /// A paid impression of ad unit `adUnitId` (null `adInfo`: logged and ignored). Any thread.
    void OnAdRevenuePaid(const std::string& adUnitId, const sdk::ad_mediation::AdInfo* adInfo);

protected:
    void OnSessionEndInternal() override;

private:
    void OnInterLoaded(const sdk::ad_mediation::AdInfo& adInfo);
    void OnRewardedLoaded(const sdk::ad_mediation::AdInfo& adInfo);

    /// What the revenue handlers reach the system through on the SDK's thread. Dispose empties
    /// it under its mutex, so once Dispose has returned no handler is inside the system (a raise
    /// that began before the unsubscription may still call a handler).
    struct RevenueGate {
        std::mutex mutex;
        ApplovinMarketingEventsSystem* system = nullptr;
    };

    std::shared_ptr<sdk::ad_mediation::IAdMediationSdk> _sdk;
    SdkSubscriptions _subscriptions;
    std::unique_ptr<ads_service::MainThreadHandOff> _handOff;
    std::shared_ptr<RevenueGate> _revenueGate;
};

}  // namespace quendle::modules::ads_mediation

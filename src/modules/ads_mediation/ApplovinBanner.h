#pragma once

#include <memory>
#include <string>

#include "modules/ads_mediation/ApplovinAdElement.h"
#include "modules/ads_mediation/ApplovinAdElementSettingsProvider.h"
#include "modules/ads_mediation/BannerPosition.h"

namespace quendle::modules::ads_mediation {

/// The banner on the mediation SDK. It is created (and loaded) at the configured position; a
/// show request is remembered, so a banner asked for before it has loaded, or reloaded after a
/// failure, appears as soon as it loads. A failed load marks it not ready and goes to the
/// core's back-off; a successful load reports no latency and does not reset the back-off.
/// Showing it asynchronously is not supported. Main thread only (the SDK's callbacks are handed
/// over to it).
class ApplovinBanner final : public ApplovinAdElement {
public:
    ApplovinBanner(std::shared_ptr<ApplovinAdElementSettingsProvider> settingsProvider,
                   std::shared_ptr<ads_service::IAdsLogger> adsLogger,
                   std::shared_ptr<ads_service::IDependedNetworkArbiter> dependedNetworksArbiter,
                   std::shared_ptr<ads_service::IAdsAdditionalInfoExecutor> adsAdditionalInfo,
                   std::shared_ptr<engine::device::IDeviceInfo> deviceInfo,
                   std::shared_ptr<sdk::ad_mediation::IAdMediationSdk> sdk);

    bool IsReady() const override { return _isBannerReady; }
    ads_service::AdElementType AdElementType() const override {
        return ads_service::AdElementType::Banner;
    }
    void Hide() override;

protected:
    void SubscribeCallbacks() override;
    void OnAdLoaded(const sdk::ad_mediation::AdInfo& adInfo) override;
    void OnAdLoadFailed(const sdk::ad_mediation::ErrorInfo& errorInfo) override;
    void InternalLoad() override;
    void InternalShow() override;
    engine::async::Task<bool> InternalShowAsync() override;

private:
    void OnBannerAdClickedEvent();
    void OnBannerAdCollapsed() {}
    void OnBannerAdExpanded() {}

    ads_mediation::BannerPosition _position;
    bool _isBannerReady = false;
    bool _isShowed = false;
};

}  // namespace quendle::modules::ads_mediation

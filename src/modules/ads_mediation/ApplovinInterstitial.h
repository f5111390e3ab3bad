#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/async/CompletionSource.h"
#include "engine/device/IDeviceInfo.h"
#include "modules/ads_mediation/ApplovinAdElementSettingsProvider.h"
#include "modules/ads_mediation/SdkSubscriptions.h"
#include "modules/ads_service/BaseAdElement.h"
#include "sdk/ad_mediation/IAdMediationSdk.h"

namespace quendle::modules::ads_mediation {

/// The interstitial on the mediation SDK. An asynchronous show ends when the SDK reports the ad
/// displayed (true) or failed to display (false), not when it is closed; every attempt is
/// reported as displayed or not with the network of the callback's ad. A new load starts when
/// the ad is closed or failed to display; a failed load goes to the core's back-off. Main
/// thread only (the SDK's callbacks are handed over to it).
class ApplovinInterstitial final : public ads_service::BaseAdElement {
public:
    ApplovinInterstitial(
        std::shared_ptr<ApplovinAdElementSettingsProvider> settingsProvider,
        std::shared_ptr<ads_service::IAdsLogger> adsLogger,
        std::shared_ptr<ads_service::IDependedNetworkArbiter> dependedNetworksArbiter,
        std::shared_ptr<ads_service::IAdsAdditionalInfoExecutor> adsAdditionalInfo,
        std::shared_ptr<engine::device::IDeviceInfo> deviceInfo,
        std::shared_ptr<sdk::ad_mediation::IAdMediationSdk> sdk);

    bool IsReady() const override;
    ads_service::AdElementType AdElementType() const override {
        return ads_service::AdElementType::Interstitial;
    }
    ads_service::AdElementInfo AdElementInfo() const override { return _adElementInfo; }
    void Init() override;
    /// Also ends a show still waiting for the SDK's answer (OperationCanceledException).
    void Dispose() override;

protected:
    void SetAdElementInfo(ads_service::AdElementInfo info) override {
        _adElementInfo = std::move(info);
    }
    std::string UnitId() const override;
    void InternalLoad() override;
    void InternalShow() override;
    engine::async::Task<bool> InternalShowAsync() override;

private:
    void OnInterstitialLoadedEvent(const sdk::ad_mediation::AdInfo& adInfo);
    void OnInterstitialFailedEvent(const sdk::ad_mediation::ErrorInfo& errorInfo);
    void InterstitialFailedToDisplayEvent(const sdk::ad_mediation::ErrorInfo& errorInfo,
                                          const sdk::ad_mediation::AdInfo& adInfo);
    void OnInterstitialDismissedEvent();
    void InterstitialOnAdDisplayedEvent(const sdk::ad_mediation::AdInfo& adInfo);
    void OnInterstitialShowingFlowComplete(const sdk::ad_mediation::AdInfo& adInfo);

    ApplovinAdElementSettings _adsSettings;
    bool _interstitialSuccess = false;
    std::optional<engine::async::CompletionSource<bool>> _interstitialCompleteWaiting;
    ads_service::AdElementInfo _adElementInfo;
    std::shared_ptr<engine::device::IDeviceInfo> _deviceInfo;
    std::shared_ptr<sdk::ad_mediation::IAdMediationSdk> _sdk;
    SdkSubscriptions _subscriptions;
};

}  // namespace quendle::modules::ads_mediation

#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/async/CompletionSource.h"
#include "modules/ads_mediation/ApplovinAdElement.h"
#include "modules/ads_mediation/ApplovinAdElementSettingsProvider.h"

namespace quendle::modules::ads_mediation {

/// The interstitial on the mediation SDK. An asynchronous show ends when the SDK reports the ad
/// displayed (true) or failed to display (false), not when it is closed; every attempt is
/// reported as displayed or not with the network of the callback's ad. A new load starts when
/// the ad is closed or failed to display; a failed load goes to the core's back-off. Main
/// thread only (the SDK's callbacks are handed over to it).
class ApplovinInterstitial final : public ApplovinAdElement {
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

protected:
    void SubscribeCallbacks() override;
    void OnAdLoaded(const sdk::ad_mediation::AdInfo& adInfo) override;
    void OnAdLoadFailed(const sdk::ad_mediation::ErrorInfo& errorInfo) override;
    /// Ends a show still waiting for the SDK's answer (OperationCanceledException).
    void EndPendingShow() override;
    void InternalLoad() override;
    void InternalShow() override;
    engine::async::Task<bool> InternalShowAsync() override;

private:
    void InterstitialFailedToDisplayEvent(const sdk::ad_mediation::ErrorInfo& errorInfo,
                                          const sdk::ad_mediation::AdInfo& adInfo);
    void OnInterstitialDismissedEvent();
    void InterstitialOnAdDisplayedEvent(const sdk::ad_mediation::AdInfo& adInfo);
    void OnInterstitialShowingFlowComplete(const sdk::ad_mediation::AdInfo& adInfo);

    bool _interstitialSuccess = false;
    std::optional<engine::async::CompletionSource<bool>> _interstitialCompleteWaiting;
};

}  // namespace quendle::modules::ads_mediation

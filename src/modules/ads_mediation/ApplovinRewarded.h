#pragma once

#include <memory>
#include <string>

#include "engine/async/CancellationSource.h"
#include "modules/ads_mediation/ApplovinAdElement.h"
#include "modules/ads_mediation/ApplovinAdElementSettingsProvider.h"

namespace quendle::modules::ads_mediation {

/// The rewarded video on the mediation SDK. A show ends at the first of reward received,
/// closed or failed to display and yields whether the reward was received by then; the outcome
/// is polled once per frame. Displays and display failures are reported with the network of
/// the callback's ad. A new load starts when the ad is closed or failed to display; a failed
/// load goes to the core's back-off. Main thread only (the SDK's callbacks are handed over to
/// it).
class ApplovinRewarded final : public ApplovinAdElement {
public:
    ApplovinRewarded(std::shared_ptr<ApplovinAdElementSettingsProvider> settingsProvider,
                     std::shared_ptr<ads_service::IAdsLogger> adsLogger,
                     std::shared_ptr<ads_service::IDependedNetworkArbiter> dependedNetworksArbiter,
                     std::shared_ptr<ads_service::IAdsAdditionalInfoExecutor> adsAdditionalInfo,
                     std::shared_ptr<engine::device::IDeviceInfo> deviceInfo,
                     std::shared_ptr<sdk::ad_mediation::IAdMediationSdk> sdk);

    bool IsReady() const override;
    ads_service::AdElementType AdElementType() const override {
        return ads_service::AdElementType::Rewarded;
    }

protected:
    void SubscribeCallbacks() override;
    void OnAdLoaded(const sdk::ad_mediation::AdInfo& adInfo) override;
    /// Ends a show still waiting for its outcome (OperationCanceledException).
    void EndPendingShow() override;
    void InternalLoad() override;
    void InternalShow() override;
    engine::async::Task<bool> InternalShowAsync() override;

private:
    void OnRewardedAdFailedToDisplayEvent(const sdk::ad_mediation::ErrorInfo& errorInfo,
                                          const sdk::ad_mediation::AdInfo& adInfo);
    void OnRewardedAdDisplayedEvent(const sdk::ad_mediation::AdInfo& adInfo);
    void OnRewardedAdClickedEvent();
    void OnRewardedAdDismissedEvent();
    void OnRewardedAdReceivedRewardEvent();
    void OnRewardShowingFlowComplete();

    bool _rewardShowComplete = false;
    bool _rewardSuccess = false;
    engine::async::CancellationSource _disposed;
};

}  // namespace quendle::modules::ads_mediation

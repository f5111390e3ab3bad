/*
 * Runs rewarded shows by turning SDK callbacks into two flags. InternalShowAsync clears the flags,
 * starts the ad and waits; the reward, close and display-failure callbacks all end in
 * OnRewardShowingFlowComplete, which hands the result to OnShowCallback and releases the wait.
 * Close and display failure also start the next load, so the element refills itself after a show.
 */
#include "modules/ads_mediation/ApplovinRewarded.h"

#include <optional>
#include <utility>

#include "engine/async/Forget.h"
#include "engine/async/WaitUntil.h"

namespace quendle::modules::ads_mediation {

using sdk::ad_mediation::AdInfo;
using sdk::ad_mediation::ErrorInfo;
using sdk::ad_mediation::Reward;

ApplovinRewarded::ApplovinRewarded(
    std::shared_ptr<ApplovinAdElementSettingsProvider> settingsProvider,
    std::shared_ptr<ads_service::IAdsLogger> adsLogger,
    std::shared_ptr<ads_service::IDependedNetworkArbiter> dependedNetworksArbiter,
    std::shared_ptr<ads_service::IAdsAdditionalInfoExecutor> adsAdditionalInfo,
    std::shared_ptr<engine::device::IDeviceInfo> deviceInfo,
    std::shared_ptr<sdk::ad_mediation::IAdMediationSdk> sdk)
    : ApplovinAdElement(settingsProvider->RewardedSettings(), std::move(adsLogger),
                        std::move(dependedNetworksArbiter), std::move(adsAdditionalInfo),
                        std::move(deviceInfo), std::move(sdk)) {
    AdsLogger->Debug("Create rewarded");
}

bool ApplovinRewarded::IsReady() const {
    return Sdk().IsRewardedAdReady(UnitId());
}

void ApplovinRewarded::SubscribeCallbacks() {
    auto& callbacks = Sdk().Callbacks().Rewarded;
    SubscribeLoadAnswers(callbacks);
    SubscribeOnMain(callbacks.OnAdDisplayFailedEvent,
                    [this](const std::string&, const ErrorInfo& errorInfo, const AdInfo& adInfo) {
                        OnRewardedAdFailedToDisplayEvent(errorInfo, adInfo);
                    });
    SubscribeOnMain(callbacks.OnAdDisplayedEvent, [this](const std::string&, const AdInfo& adInfo) {
        OnRewardedAdDisplayedEvent(adInfo);
    });
    SubscribeOnMain(callbacks.OnAdClickedEvent,
                    [this](const std::string&, const AdInfo&) { OnRewardedAdClickedEvent(); });
    SubscribeOnMain(callbacks.OnAdHiddenEvent,
                    [this](const std::string&, const AdInfo&) { OnRewardedAdDismissedEvent(); });
    SubscribeOnMain(callbacks.OnAdReceivedRewardEvent,
                    [this](const std::string&, const Reward&, const AdInfo&) {
                        OnRewardedAdReceivedRewardEvent();
                    });
}

void ApplovinRewarded::EndPendingShow() {
    // The source is not renewed in this class, so cancelling is a final step and not a way to
    // abort a single show.
    _disposed.Cancel();
}

void ApplovinRewarded::InternalLoad() {
    Sdk().LoadRewardedAd(UnitId());
}

engine::async::Task<bool> ApplovinRewarded::InternalShowAsync() {
    // Both flags are cleared before the ad starts. A completion flag left true by the previous
    // show would end the wait at once and return that show's result.
    _rewardShowComplete = false;
    _rewardSuccess = false;
    Sdk().ShowRewardedAd(UnitId(), std::nullopt, std::nullopt);
    co_await engine::async::WaitUntil([this] { return _rewardShowComplete; }, _disposed.Token());
    co_return _rewardSuccess;
}

void ApplovinRewarded::InternalShow() {
    Sdk().ShowRewardedAd(UnitId(), std::nullopt, std::nullopt);
}

void ApplovinRewarded::OnAdLoaded(const AdInfo& adInfo) {
    AdsLogger->Debug(">>>>Rewarded loaded with revenue {0}, network {1}", adInfo.revenue,
                     adInfo.networkName);
    OnLoadComplete();
}

void ApplovinRewarded::OnRewardedAdFailedToDisplayEvent(const ErrorInfo& errorInfo,
                                                        const AdInfo& adInfo) {
    // The attempt is reported before the flow completes, so whatever OnShowCallback does comes
    // after the report.
    ReportDisplayAttempt(false, Payload, adInfo.networkName);
    OnRewardShowingFlowComplete();
    // The handler is not a coroutine and cannot await the load, so the task is detached under a
    // name.
    engine::async::Forget(Load(), "ApplovinRewarded::Load");
    AdsLogger->Debug(">>>>Rewarded ad failed to display with error code: {0}", errorInfo.code);
}

void ApplovinRewarded::OnRewardedAdDisplayedEvent(const AdInfo& adInfo) {
    ReportDisplayAttempt(true, Payload, adInfo.networkName);
    AdsLogger->Debug(">>>>Rewarded ad displayed");
}

void ApplovinRewarded::OnRewardedAdClickedEvent() {
    AdsLogger->Debug(">>>>Rewarded ad clicked");
}

// After a reward this second completion finds no callback left and only sets the flag again.
// Without a reward it is the step that ends the show.
void ApplovinRewarded::OnRewardedAdDismissedEvent() {
    OnRewardShowingFlowComplete();
    engine::async::Forget(Load(), "ApplovinRewarded::Load");
    AdsLogger->Debug(">>>>Rewarded ad dismissed");
}

void ApplovinRewarded::OnRewardedAdReceivedRewardEvent() {
    // Set before the flow completes, because the completion passes this flag to the callback. No
    // load starts here; that is left to the close callback.
    _rewardSuccess = true;
    OnRewardShowingFlowComplete();
    AdsLogger->Debug(">>>>Rewarded ad received reward");
}

void ApplovinRewarded::OnRewardShowingFlowComplete() {
    // Taking the callback out before calling it makes it run once per show: with reward then
    // close, the reward passes true and the close finds null. It also means a callback that
    // installs a new one from inside does not have it wiped.
    if (auto callback = std::exchange(OnShowCallback, nullptr)) {
        callback(_rewardSuccess);
    }
    _rewardShowComplete = true;
}

}  // namespace quendle::modules::ads_mediation

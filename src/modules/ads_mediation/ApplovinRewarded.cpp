/*
 * Loads and shows rewarded ads through the mediation SDK and works out whether the user earned the
 * reward. Init subscribes the handlers that every outcome arrives through, so it comes before any
 * load or show. The reward, close and display-failure handlers all meet in
 * OnRewardShowingFlowComplete, which answers OnShowCallback and raises _rewardShowComplete.
 * InternalShowAsync polls that flag and then returns _rewardSuccess. The close and display-failure
 * handlers also request the next ad.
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
    : BaseAdElement(std::move(adsLogger), std::move(dependedNetworksArbiter),
                    std::move(adsAdditionalInfo), deviceInfo),
      _adsSettings(settingsProvider->RewardedSettings()),
      _deviceInfo(std::move(deviceInfo)),
      _sdk(std::move(sdk)) {
    // Logs through the base's AdsLogger, because the adsLogger parameter has already been moved
    // from.
    AdsLogger->Debug("Create rewarded");
}

std::string ApplovinRewarded::UnitId() const {
    return _adsSettings.ElementId().GetId(_deviceInfo->PlatformName());
}

bool ApplovinRewarded::IsReady() const {
    return _sdk->IsRewardedAdReady(UnitId());
}

void ApplovinRewarded::Init() {
    // Keeps a repeated Init from subscribing twice, which would report each display two times and
    // start two loads per close.
    if (!_subscriptions.Empty()) {
        return;
    }
    auto& callbacks = _sdk->Callbacks().Rewarded;
    // Raised on the SDK's thread: each handler runs on the main thread.
    const auto onMain = MainThreadDispatcher();
    _subscriptions.AddOnMain(
        callbacks.OnAdLoadedEvent, onMain,
        [this](const std::string&, const AdInfo& adInfo) { OnRewardedAdLoadedEvent(adInfo); });
    _subscriptions.AddOnMain(callbacks.OnAdLoadFailedEvent, onMain,
                             [this](const std::string&, const ErrorInfo& errorInfo) {
                                 OnRewardedAdFailedEvent(errorInfo);
                             });
    _subscriptions.AddOnMain(
        callbacks.OnAdDisplayFailedEvent, onMain,
        [this](const std::string&, const ErrorInfo& errorInfo, const AdInfo& adInfo) {
            OnRewardedAdFailedToDisplayEvent(errorInfo, adInfo);
        });
    _subscriptions.AddOnMain(
        callbacks.OnAdDisplayedEvent, onMain,
        [this](const std::string&, const AdInfo& adInfo) { OnRewardedAdDisplayedEvent(adInfo); });
    _subscriptions.AddOnMain(
        callbacks.OnAdClickedEvent, onMain,
        [this](const std::string&, const AdInfo&) { OnRewardedAdClickedEvent(); });
    _subscriptions.AddOnMain(
        callbacks.OnAdHiddenEvent, onMain,
        [this](const std::string&, const AdInfo&) { OnRewardedAdDismissedEvent(); });
    _subscriptions.AddOnMain(callbacks.OnAdReceivedRewardEvent, onMain,
                             [this](const std::string&, const Reward&, const AdInfo&) {
                                 OnRewardedAdReceivedRewardEvent();
                             });
}

void ApplovinRewarded::Dispose() {
    _subscriptions.Clear();
    // With the handlers gone nothing would raise _rewardShowComplete any more, so a waiting show
    // has to be ended by cancelling its token.
    _disposed.Cancel();
    BaseAdElement::Dispose();
}

void ApplovinRewarded::InternalLoad() {
    _sdk->LoadRewardedAd(UnitId());
}

engine::async::Task<bool> ApplovinRewarded::InternalShowAsync() {
    // Both flags are cleared before the SDK is asked. A _rewardShowComplete left true by the
    // previous show would end this wait at once, and an old _rewardSuccess would grant a reward
    // that was not earned.
    _rewardShowComplete = false;
    _rewardSuccess = false;
    _sdk->ShowRewardedAd(UnitId(), std::nullopt, std::nullopt);
    // Reward then close yields true, because the reward handler sets both flags. A close without a
    // reward raises only _rewardShowComplete and yields false.
    co_await engine::async::WaitUntil([this] { return _rewardShowComplete; }, _disposed.Token());
    co_return _rewardSuccess;
}

void ApplovinRewarded::InternalShow() {
    _sdk->ShowRewardedAd(UnitId(), std::nullopt, std::nullopt);
}

void ApplovinRewarded::OnRewardedAdLoadedEvent(const AdInfo& adInfo) {
    AdsLogger->Debug(">>>>Rewarded loaded with revenue {0}, network {1}", adInfo.revenue,
                     adInfo.networkName);
    // Has to precede OnLoadComplete, so that AdElementInfo() does not still describe the previous
    // ad at that point.
    _adElementInfo = ads_service::AdElementInfo(adInfo.revenue, adInfo.networkName);
    OnLoadComplete();
}

void ApplovinRewarded::OnRewardedAdFailedEvent(const ErrorInfo& /*errorInfo*/) {
    // The handler cannot await the task that OnLoadFailed returns, so Forget lets it run on under
    // this name.
    engine::async::Forget(OnLoadFailed(), "ApplovinRewarded::OnLoadFailed");
}

void ApplovinRewarded::OnRewardedAdFailedToDisplayEvent(const ErrorInfo& errorInfo,
                                                        const AdInfo& adInfo) {
    // Reported before the flow completes, because the callback called there may start something
    // that changes Payload.
    AdsAdditionalInfo->AdElementDisplayed(
        ads_service::AdElementType::Rewarded,
        ads_service::AdsShowTryInfo(false, Payload.Placement(), adInfo.networkName,
                                    Payload.LevelId()));
    OnRewardShowingFlowComplete();
    engine::async::Forget(Load(), "ApplovinRewarded::Load");
    AdsLogger->Debug(">>>>Rewarded ad failed to display with error code: {0}", errorInfo.code);
}

// Only reports the display. The show stays open until the reward, the close or a display failure.
void ApplovinRewarded::OnRewardedAdDisplayedEvent(const AdInfo& adInfo) {
    AdsAdditionalInfo->AdElementDisplayed(
        ads_service::AdElementType::Rewarded,
        ads_service::AdsShowTryInfo(true, Payload.Placement(), adInfo.networkName,
                                    Payload.LevelId()));
    AdsLogger->Debug(">>>>Rewarded ad displayed");
}

void ApplovinRewarded::OnRewardedAdClickedEvent() {
    AdsLogger->Debug(">>>>Rewarded ad clicked");
}

// After a reward this is the second completion of the same show: the callback has already been
// taken, so only the new load has an effect.
void ApplovinRewarded::OnRewardedAdDismissedEvent() {
    OnRewardShowingFlowComplete();
    engine::async::Forget(Load(), "ApplovinRewarded::Load");
    AdsLogger->Debug(">>>>Rewarded ad dismissed");
}

void ApplovinRewarded::OnRewardedAdReceivedRewardEvent() {
    // Must come before the completion, which hands this value to the callback. No load is started
    // here; the close event does that.
    _rewardSuccess = true;
    OnRewardShowingFlowComplete();
    AdsLogger->Debug(">>>>Rewarded ad received reward");
}

void ApplovinRewarded::OnRewardShowingFlowComplete() {
    // Taking the callback out before calling it limits it to one call per show, even when both
    // reward and close arrive. It also means that a callback installed during the call is not
    // wiped afterwards.
    if (auto callback = std::exchange(OnShowCallback, nullptr)) {
        callback(_rewardSuccess);
    }
    _rewardShowComplete = true;
}

}  // namespace quendle::modules::ads_mediation

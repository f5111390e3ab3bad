/*
 * Loads and shows full-screen ads through the mediation SDK and turns its callbacks into the base
 * element's load, show and report steps. Init has to run before a load or show, since the outcome
 * of both arrives through the handlers it subscribes. InternalShowAsync parks its caller on a
 * completion source, which OnInterstitialShowingFlowComplete completes from the displayed or
 * display-failed handler. InternalShow answers its callback at once instead. A close or a display
 * failure requests the next ad.
 */
#include "modules/ads_mediation/ApplovinInterstitial.h"

#include <optional>
#include <utility>

#include "engine/async/Forget.h"

namespace quendle::modules::ads_mediation {

using sdk::ad_mediation::AdInfo;
using sdk::ad_mediation::ErrorInfo;

// deviceInfo is copied for the base and moved into _deviceInfo only afterwards. Bases are
// initialised before members, so the base does not receive an emptied pointer.
ApplovinInterstitial::ApplovinInterstitial(
    std::shared_ptr<ApplovinAdElementSettingsProvider> settingsProvider,
    std::shared_ptr<ads_service::IAdsLogger> adsLogger,
    std::shared_ptr<ads_service::IDependedNetworkArbiter> dependedNetworksArbiter,
    std::shared_ptr<ads_service::IAdsAdditionalInfoExecutor> adsAdditionalInfo,
    std::shared_ptr<engine::device::IDeviceInfo> deviceInfo,
    std::shared_ptr<sdk::ad_mediation::IAdMediationSdk> sdk)
    : BaseAdElement(std::move(adsLogger), std::move(dependedNetworksArbiter),
                    std::move(adsAdditionalInfo), deviceInfo),
      _adsSettings(settingsProvider->InterstitialSettings()),
      _deviceInfo(std::move(deviceInfo)),
      _sdk(std::move(sdk)) {}

std::string ApplovinInterstitial::UnitId() const {
    return _adsSettings.ElementId().GetId(_deviceInfo->PlatformName());
}

// Asks the SDK each time; no ready flag is kept here that could go stale.
bool ApplovinInterstitial::IsReady() const {
    return _sdk->IsInterstitialReady(UnitId());
}

void ApplovinInterstitial::Init() {
    // A second Init would otherwise subscribe every handler twice, and one displayed ad would be
    // reported two times.
    if (!_subscriptions.Empty()) {
        return;
    }
    auto& callbacks = _sdk->Callbacks().Interstitial;
    // Raised on the SDK's thread: each handler runs on the main thread.
    const auto onMain = MainThreadDispatcher();
    _subscriptions.AddOnMain(
        callbacks.OnAdLoadedEvent, onMain,
        [this](const std::string&, const AdInfo& adInfo) { OnInterstitialLoadedEvent(adInfo); });
    _subscriptions.AddOnMain(callbacks.OnAdLoadFailedEvent, onMain,
                             [this](const std::string&, const ErrorInfo& errorInfo) {
                                 OnInterstitialFailedEvent(errorInfo);
                             });
    _subscriptions.AddOnMain(
        callbacks.OnAdDisplayFailedEvent, onMain,
        [this](const std::string&, const ErrorInfo& errorInfo, const AdInfo& adInfo) {
            InterstitialFailedToDisplayEvent(errorInfo, adInfo);
        });
    _subscriptions.AddOnMain(
        callbacks.OnAdHiddenEvent, onMain,
        [this](const std::string&, const AdInfo&) { OnInterstitialDismissedEvent(); });
    _subscriptions.AddOnMain(callbacks.OnAdDisplayedEvent, onMain,
                             [this](const std::string&, const AdInfo& adInfo) {
                                 InterstitialOnAdDisplayedEvent(adInfo);
                             });
}

void ApplovinInterstitial::Dispose() {
    _subscriptions.Clear();
    // A show still in flight would otherwise wait for an answer whose handlers have just been
    // unsubscribed.
    if (_interstitialCompleteWaiting) {
        _interstitialCompleteWaiting->TrySetCanceled();
    }
    BaseAdElement::Dispose();
}

void ApplovinInterstitial::InternalLoad() {
    _sdk->LoadInterstitial(UnitId());
}

engine::async::Task<bool> ApplovinInterstitial::InternalShowAsync() {
    if (!IsReady()) {
        co_return false;
    }
    // The source must exist before the SDK is asked, so that the answer finds something to
    // complete.
    if (!_interstitialCompleteWaiting) {
        _interstitialCompleteWaiting.emplace();
    }
    // The copy shares its state with the member, so this wait does not depend on the member
    // staying set.
    const engine::async::CompletionSource<bool> waiting = *_interstitialCompleteWaiting;
    _sdk->ShowInterstitial(UnitId(), std::nullopt, std::nullopt);
    const bool shown = co_await waiting.GetTask();
    _interstitialCompleteWaiting.reset();
    co_return shown;
}

// Passes true to the callback once the SDK has been asked, so here true means requested, not
// displayed. The displayed or display-failed event that follows still produces the report.
void ApplovinInterstitial::InternalShow() {
    if (!IsReady()) {
        if (OnShowCallback) {
            OnShowCallback(false);
        }
        return;
    }
    _sdk->ShowInterstitial(UnitId(), std::nullopt, std::nullopt);
    if (OnShowCallback) {
        OnShowCallback(true);
    }
}

void ApplovinInterstitial::OnInterstitialLoadedEvent(const AdInfo& adInfo) {
    AdsLogger->Debug(">>>>Interstitial loaded with revenue {0}, network {1}", adInfo.revenue,
                     adInfo.networkName);
    // Stored before OnLoadComplete, so that AdElementInfo() already describes the new ad when the
    // load is completed.
    _adElementInfo = ads_service::AdElementInfo(adInfo.revenue, adInfo.networkName);
    OnLoadComplete();
}

void ApplovinInterstitial::OnInterstitialFailedEvent(const ErrorInfo& errorInfo) {
    AdsLogger->Debug(">>>>Interstitial failed to load with error code: {0}", errorInfo.code);
    engine::async::Forget(OnLoadFailed(), "ApplovinInterstitial::OnLoadFailed");
}

void ApplovinInterstitial::InterstitialFailedToDisplayEvent(const ErrorInfo& errorInfo,
                                                            const AdInfo& adInfo) {
    AdsLogger->Debug(">>>>Interstitial failed to display with error code: {0}", errorInfo.code);
    // Set before the flow completes, which reads it. After an earlier displayed ad the flag is
    // still true, and this failure would be reported as a success.
    _interstitialSuccess = false;
    OnInterstitialShowingFlowComplete(adInfo);
    engine::async::Forget(Load(), "ApplovinInterstitial::Load");
}

// Leaves the waiting show alone, because the displayed event has already answered it. For a normal
// ad the caller gets true at displayed, and the next load starts at hidden.
void ApplovinInterstitial::OnInterstitialDismissedEvent() {
    AdsLogger->Debug(">>>>Interstitial dismissed");
    engine::async::Forget(Load(), "ApplovinInterstitial::Load");
}

void ApplovinInterstitial::InterstitialOnAdDisplayedEvent(const AdInfo& adInfo) {
    _interstitialSuccess = true;
    OnInterstitialShowingFlowComplete(adInfo);
}

void ApplovinInterstitial::OnInterstitialShowingFlowComplete(const AdInfo& adInfo) {
    // Copied first: completing the waiting show resumes its caller at once, and that may
    // change this element before the report below.
    const bool success = _interstitialSuccess;
    const ads_service::AdsShowPayload payload = Payload;
    // Empty when the show came from InternalShow; then only the report below is made.
    if (_interstitialCompleteWaiting) {
        auto waiting = *_interstitialCompleteWaiting;
        waiting.TrySetResult(success);
    }
    AdsAdditionalInfo->AdElementDisplayed(
        ads_service::AdElementType::Interstitial,
        ads_service::AdsShowTryInfo(success, payload.Placement(), adInfo.networkName,
                                    payload.LevelId()));
}

}  // namespace quendle::modules::ads_mediation

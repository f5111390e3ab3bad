/*
 * Loads and shows full-screen ads, turning the SDK's display callbacks into the result of an
 * awaited show. InternalShowAsync parks its caller on a completion source, and the displayed or
 * failed-to-display callback completes it and reports the attempt. InternalShow uses no such
 * source and answers through OnShowCallback at once. Closing an ad or failing to display it starts
 * the next load.
 */
#include "modules/ads_mediation/ApplovinInterstitial.h"

#include <optional>
#include <utility>

#include "engine/async/Forget.h"

namespace quendle::modules::ads_mediation {

using sdk::ad_mediation::AdInfo;
using sdk::ad_mediation::ErrorInfo;

ApplovinInterstitial::ApplovinInterstitial(
    std::shared_ptr<ApplovinAdElementSettingsProvider> settingsProvider,
    std::shared_ptr<ads_service::IAdsLogger> adsLogger,
    std::shared_ptr<ads_service::IDependedNetworkArbiter> dependedNetworksArbiter,
    std::shared_ptr<ads_service::IAdsAdditionalInfoExecutor> adsAdditionalInfo,
    std::shared_ptr<engine::device::IDeviceInfo> deviceInfo,
    std::shared_ptr<sdk::ad_mediation::IAdMediationSdk> sdk)
    : ApplovinAdElement(settingsProvider->InterstitialSettings(), std::move(adsLogger),
                        std::move(dependedNetworksArbiter), std::move(adsAdditionalInfo),
                        std::move(deviceInfo), std::move(sdk)) {}

// Readiness is asked of the SDK on each call; no flag is kept here that could fall out of step
// with it.
bool ApplovinInterstitial::IsReady() const {
    return Sdk().IsInterstitialReady(UnitId());
}

void ApplovinInterstitial::SubscribeCallbacks() {
    auto& callbacks = Sdk().Callbacks().Interstitial;
    SubscribeLoadAnswers(callbacks);
    SubscribeOnMain(callbacks.OnAdDisplayFailedEvent,
                    [this](const std::string&, const ErrorInfo& errorInfo, const AdInfo& adInfo) {
                        InterstitialFailedToDisplayEvent(errorInfo, adInfo);
                    });
    SubscribeOnMain(callbacks.OnAdHiddenEvent,
                    [this](const std::string&, const AdInfo&) { OnInterstitialDismissedEvent(); });
    SubscribeOnMain(callbacks.OnAdDisplayedEvent, [this](const std::string&, const AdInfo& adInfo) {
        InterstitialOnAdDisplayedEvent(adInfo);
    });
}

// The waiting coroutine resumes with a cancellation instead of a result. With no asynchronous show
// pending there is nothing to end.
void ApplovinInterstitial::EndPendingShow() {
    if (_interstitialCompleteWaiting) {
        _interstitialCompleteWaiting->TrySetCanceled();
    }
}

void ApplovinInterstitial::InternalLoad() {
    Sdk().LoadInterstitial(UnitId());
}

engine::async::Task<bool> ApplovinInterstitial::InternalShowAsync() {
    if (!IsReady()) {
        co_return false;
    }
    // The source has to exist before the SDK is asked to show, so that the answer finds something
    // to complete. A call made while another is still waiting shares its source and gets the same
    // result.
    if (!_interstitialCompleteWaiting) {
        _interstitialCompleteWaiting.emplace();
    }
    // Copies of a completion source share one state, so this one sees the result set through the
    // copy in OnInterstitialShowingFlowComplete and does not depend on the member staying set.
    const engine::async::CompletionSource<bool> waiting = *_interstitialCompleteWaiting;
    Sdk().ShowInterstitial(UnitId(), std::nullopt, std::nullopt);
    const bool shown = co_await waiting.GetTask();
    // Emptied so that the next show gets a fresh source; a completed one would end that show
    // immediately with the old result.
    _interstitialCompleteWaiting.reset();
    co_return shown;
}

void ApplovinInterstitial::InternalShow() {
    if (!IsReady()) {
        if (OnShowCallback) {
            OnShowCallback(false);
        }
        return;
    }
    Sdk().ShowInterstitial(UnitId(), std::nullopt, std::nullopt);
    // True here means only that the SDK was asked to show the ad. Whether it was really displayed
    // arrives later by callback and goes into the display report.
    if (OnShowCallback) {
        OnShowCallback(true);
    }
}

void ApplovinInterstitial::OnAdLoaded(const AdInfo& adInfo) {
    AdsLogger->Debug(">>>>Interstitial loaded with revenue {0}, network {1}", adInfo.revenue,
                     adInfo.networkName);
    // Tells the core that the load has finished; the banner's handler has no such call.
    OnLoadComplete();
}

void ApplovinInterstitial::OnAdLoadFailed(const ErrorInfo& errorInfo) {
    AdsLogger->Debug(">>>>Interstitial failed to load with error code: {0}", errorInfo.code);
}

void ApplovinInterstitial::InterstitialFailedToDisplayEvent(const ErrorInfo& errorInfo,
                                                            const AdInfo& adInfo) {
    AdsLogger->Debug(">>>>Interstitial failed to display with error code: {0}", errorInfo.code);
    // Set before the flow is completed, because OnInterstitialShowingFlowComplete takes the
    // outcome from this field. The new load starts only after the attempt has been reported.
    _interstitialSuccess = false;
    OnInterstitialShowingFlowComplete(adInfo);
    engine::async::Forget(Load(), "ApplovinInterstitial::Load");
}

// No waiting show is completed here, since the displayed callback already ends it. Closing only
// triggers the next load.
void ApplovinInterstitial::OnInterstitialDismissedEvent() {
    AdsLogger->Debug(">>>>Interstitial dismissed");
    engine::async::Forget(Load(), "ApplovinInterstitial::Load");
}

// On a displayed ad the flag becomes true, the awaited InternalShowAsync returns true, and the
// attempt is reported as displayed.
void ApplovinInterstitial::InterstitialOnAdDisplayedEvent(const AdInfo& adInfo) {
    _interstitialSuccess = true;
    OnInterstitialShowingFlowComplete(adInfo);
}

void ApplovinInterstitial::OnInterstitialShowingFlowComplete(const AdInfo& adInfo) {
    // Copied first: completing the waiting show resumes its caller at once, and that may
    // change this element before the report below.
    const bool success = _interstitialSuccess;
    const ads_service::AdsShowPayload payload = Payload;
    if (_interstitialCompleteWaiting) {
        // Completed through a local copy because the resumed InternalShowAsync resets the member,
        // which would otherwise destroy the source while its own TrySetResult is still running.
        auto waiting = *_interstitialCompleteWaiting;
        waiting.TrySetResult(success);
    }
    // Runs for both kinds of show; after InternalShow there is usually no source to complete, and
    // the report is the only effect.
    ReportDisplayAttempt(success, payload, adInfo.networkName);
}

}  // namespace quendle::modules::ads_mediation

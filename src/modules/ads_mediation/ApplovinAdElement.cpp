/*
 * Carries the steps that the ad formats share between the mediation SDK and the ads core. SDK
 * callbacks enter through the subscriptions made in Init, update the recorded ad where there is
 * one, and pass through a virtual hook to the concrete format. Failed loads continue from there
 * into the core's retry path.
 */
#include "modules/ads_mediation/ApplovinAdElement.h"

#include <utility>

#include "engine/async/Forget.h"
#include "modules/ads_service/AdsShowTryInfo.h"

namespace quendle::modules::ads_mediation {

using sdk::ad_mediation::AdInfo;
using sdk::ad_mediation::ErrorInfo;

// `deviceInfo` is copied into the base and moved only into `_deviceInfo`. The base is initialised
// first, so moving it there would leave the member null and break UnitId.
ApplovinAdElement::ApplovinAdElement(
    const ApplovinAdElementSettings& settings, std::shared_ptr<ads_service::IAdsLogger> adsLogger,
    std::shared_ptr<ads_service::IDependedNetworkArbiter> dependedNetworksArbiter,
    std::shared_ptr<ads_service::IAdsAdditionalInfoExecutor> adsAdditionalInfo,
    std::shared_ptr<engine::device::IDeviceInfo> deviceInfo,
    std::shared_ptr<sdk::ad_mediation::IAdMediationSdk> sdk)
    : BaseAdElement(std::move(adsLogger), std::move(dependedNetworksArbiter),
                    std::move(adsAdditionalInfo), deviceInfo),
      _unitIds(settings.ElementId()),
      _deviceInfo(std::move(deviceInfo)),
      _sdk(std::move(sdk)) {}

std::string ApplovinAdElement::UnitId() const {
    return _unitIds.GetId(_deviceInfo->PlatformName());
}

// A non-empty subscription list marks the element as initialised, so a repeated call does not make
// each callback run twice. Dispose empties the list, after which Init would subscribe again.
void ApplovinAdElement::Init() {
    if (!_subscriptions.Empty()) {
        return;
    }
    SubscribeCallbacks();
}

// The handlers capture `this`, so they are dropped before anything is torn down.
void ApplovinAdElement::Dispose() {
    _subscriptions.Clear();
    EndPendingShow();
    BaseAdElement::Dispose();
}

void ApplovinAdElement::ReportDisplayAttempt(bool displayed,
                                             const ads_service::AdsShowPayload& payload,
                                             const std::string& network) {
    AdsAdditionalInfo->AdElementDisplayed(
        AdElementType(),
        ads_service::AdsShowTryInfo(displayed, payload.Placement(), network, payload.LevelId()));
}

// The ad is recorded before the hook runs, so code reached from OnAdLoaded already reads the new
// revenue and network through AdElementInfo.
void ApplovinAdElement::HandleAdLoaded(const AdInfo& adInfo) {
    _adElementInfo = ads_service::AdElementInfo(adInfo.revenue, adInfo.networkName);
    OnAdLoaded(adInfo);
}

// The recorded ad is left alone, so AdElementInfo keeps describing the last ad that loaded. The
// back-off task is not awaited here.
void ApplovinAdElement::HandleAdLoadFailed(const ErrorInfo& errorInfo) {
    OnAdLoadFailed(errorInfo);
    engine::async::Forget(OnLoadFailed(), "ApplovinAdElement::OnLoadFailed");
}

}  // namespace quendle::modules::ads_mediation

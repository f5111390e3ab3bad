/*
 * Creates, shows and hides a banner through the mediation SDK while keeping two independent flags:
 * whether the last load succeeded and whether the banner is wanted on screen. Show and Hide change
 * only the second, load callbacks only the first. The two meet in OnAdLoaded, which shows a
 * freshly loaded banner if it is still wanted.
 */
#include "modules/ads_mediation/ApplovinBanner.h"

#include <stdexcept>
#include <utility>

namespace quendle::modules::ads_mediation {

using sdk::ad_mediation::AdInfo;
using sdk::ad_mediation::AdViewPosition;
using sdk::ad_mediation::ErrorInfo;

// `settingsProvider` is read for the base and again for `_position`, so it is not moved.
ApplovinBanner::ApplovinBanner(
    std::shared_ptr<ApplovinAdElementSettingsProvider> settingsProvider,
    std::shared_ptr<ads_service::IAdsLogger> adsLogger,
    std::shared_ptr<ads_service::IDependedNetworkArbiter> dependedNetworksArbiter,
    std::shared_ptr<ads_service::IAdsAdditionalInfoExecutor> adsAdditionalInfo,
    std::shared_ptr<engine::device::IDeviceInfo> deviceInfo,
    std::shared_ptr<sdk::ad_mediation::IAdMediationSdk> sdk)
    : ApplovinAdElement(settingsProvider->BannerSettings(), std::move(adsLogger),
                        std::move(dependedNetworksArbiter), std::move(adsAdditionalInfo),
                        std::move(deviceInfo), std::move(sdk)),
      _position(settingsProvider->BannerSettings().BannerPosition()) {}

void ApplovinBanner::SubscribeCallbacks() {
    // Taken by reference because the handlers must be attached to the SDK's own events, not to
    // those of a copy.
    auto& callbacks = Sdk().Callbacks().Banner;
    SubscribeLoadAnswers(callbacks);
    SubscribeOnMain(callbacks.OnAdClickedEvent,
                    [this](const std::string&, const AdInfo&) { OnBannerAdClickedEvent(); });
    SubscribeOnMain(callbacks.OnAdCollapsedEvent,
                    [this](const std::string&, const AdInfo&) { OnBannerAdCollapsed(); });
    SubscribeOnMain(callbacks.OnAdExpandedEvent,
                    [this](const std::string&, const AdInfo&) { OnBannerAdExpanded(); });
}

void ApplovinBanner::InternalLoad() {
    const std::string unitId = UnitId();
    // Top maps to the top centre; any other position value ends up at the bottom centre.
    Sdk().CreateBanner(unitId, _position == BannerPosition::Top ? AdViewPosition::TopCenter
                                                                : AdViewPosition::BottomCenter);
    Sdk().SetBannerExtraParameter(unitId, "adaptive_banner", "true");
}

void ApplovinBanner::InternalShow() {
    // Remembering the request is what lets OnAdLoaded repeat the show call if the banner has not
    // loaded yet.
    _isShowed = true;
    Sdk().ShowBanner(UnitId());
}

void ApplovinBanner::Hide() {
    // Clearing the request keeps a load that finishes later from bringing the banner back.
    // Readiness is untouched, so IsReady may still be true while the banner is hidden.
    _isShowed = false;
    Sdk().HideBanner(UnitId());
}

engine::async::Task<bool> ApplovinBanner::InternalShowAsync() {
    throw std::logic_error("ApplovinBanner: an asynchronous show is not implemented for banners");
    // Never reached, but its presence makes the function a coroutine, so the exception above goes
    // through the task's promise instead of being thrown by a plain call.
    co_return false;
}

void ApplovinBanner::OnAdLoaded(const AdInfo& /*adInfo*/) {
    AdsLogger->Debug(">>>>Banner ad loaded");
    _isBannerReady = true;
    // For example, InternalShow before the load sets the flag to true and the banner is shown
    // here; with a Hide in between the flag is false and the loaded banner stays hidden.
    if (_isShowed) {
        Sdk().ShowBanner(UnitId());
    }
}

void ApplovinBanner::OnAdLoadFailed(const ErrorInfo& errorInfo) {
    AdsLogger->Debug(">>>>Banner ad failed to load with error code: {0}", errorInfo.code);
    // `_isShowed` keeps its value, so a banner that was wanted is shown when a later load
    // succeeds.
    _isBannerReady = false;
}

void ApplovinBanner::OnBannerAdClickedEvent() {
    AdsLogger->Debug(">>>>Banner ad clicked");
}

}  // namespace quendle::modules::ads_mediation

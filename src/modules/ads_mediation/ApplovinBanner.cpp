/*
 * Runs the banner through the mediation SDK: creates it, shows and hides it, and reacts to its
 * events on the main thread. `Init` has to subscribe before `InternalLoad` creates the banner,
 * because the load result comes back through those handlers. `_isShowed` records the last show or
 * hide request and `_isBannerReady` the last load result, so a request made before the banner has
 * loaded is still honoured.
 */
#include "modules/ads_mediation/ApplovinBanner.h"

#include <stdexcept>
#include <utility>

#include "engine/async/Forget.h"

namespace quendle::modules::ads_mediation {

using sdk::ad_mediation::AdInfo;
using sdk::ad_mediation::AdViewPosition;
using sdk::ad_mediation::ErrorInfo;

// `deviceInfo` is copied into the base and moved only into `_deviceInfo`: the base is initialised
// first, and a move there would leave this class with a null pointer.
ApplovinBanner::ApplovinBanner(
    std::shared_ptr<ApplovinAdElementSettingsProvider> settingsProvider,
    std::shared_ptr<ads_service::IAdsLogger> adsLogger,
    std::shared_ptr<ads_service::IDependedNetworkArbiter> dependedNetworksArbiter,
    std::shared_ptr<ads_service::IAdsAdditionalInfoExecutor> adsAdditionalInfo,
    std::shared_ptr<engine::device::IDeviceInfo> deviceInfo,
    std::shared_ptr<sdk::ad_mediation::IAdMediationSdk> sdk)
    : BaseAdElement(std::move(adsLogger), std::move(dependedNetworksArbiter),
                    std::move(adsAdditionalInfo), deviceInfo),
      _adSettings(settingsProvider->BannerSettings()),
      _deviceInfo(std::move(deviceInfo)),
      _sdk(std::move(sdk)) {}

// Create, show and hide all take the id from here, so they address the same banner.
std::string ApplovinBanner::UnitId() const {
    return _adSettings.ElementId().GetId(_deviceInfo->PlatformName());
}

void ApplovinBanner::Init() {
    // Existing subscriptions mean the handlers are connected already; a second set would run each
    // handler twice per event. `Dispose` empties them.
    if (!_subscriptions.Empty()) {
        return;
    }
    auto& callbacks = _sdk->Callbacks().Banner;
    // Raised on the SDK's thread: each handler runs on the main thread.
    const auto onMain = MainThreadDispatcher();
    _subscriptions.AddOnMain(
        callbacks.OnAdLoadedEvent, onMain,
        [this](const std::string&, const AdInfo& adInfo) { OnBannerAdLoadedEvent(adInfo); });
    _subscriptions.AddOnMain(callbacks.OnAdLoadFailedEvent, onMain,
                             [this](const std::string&, const ErrorInfo& errorInfo) {
                                 OnBannerAdFailedEvent(errorInfo);
                             });
    _subscriptions.AddOnMain(
        callbacks.OnAdClickedEvent, onMain,
        [this](const std::string&, const AdInfo&) { OnBannerAdClickedEvent(); });
    _subscriptions.AddOnMain(callbacks.OnAdCollapsedEvent, onMain,
                             [this](const std::string&, const AdInfo&) { OnBannerAdCollapsed(); });
    _subscriptions.AddOnMain(callbacks.OnAdExpandedEvent, onMain,
                             [this](const std::string&, const AdInfo&) { OnBannerAdExpanded(); });
}

void ApplovinBanner::Dispose() {
    // The handlers capture `this`, so they are disconnected before the base part is disposed.
    _subscriptions.Clear();
    BaseAdElement::Dispose();
}

void ApplovinBanner::InternalLoad() {
    const std::string unitId = UnitId();
    // Any position other than `Top` ends up at the bottom centre.
    _sdk->CreateBanner(unitId, _adSettings.BannerPosition() == BannerPosition::Top
                                   ? AdViewPosition::TopCenter
                                   : AdViewPosition::BottomCenter);
    _sdk->SetBannerExtraParameter(unitId, "adaptive_banner", "true");
}

void ApplovinBanner::InternalShow() {
    _isShowed = true;
    _sdk->ShowBanner(UnitId());
}

void ApplovinBanner::Hide() {
    _isShowed = false;
    _sdk->HideBanner(UnitId());
}

engine::async::Task<bool> ApplovinBanner::InternalShowAsync() {
    throw std::logic_error("ApplovinBanner: an asynchronous show is not implemented for banners");
    co_return false;
}

void ApplovinBanner::OnBannerAdLoadedEvent(const AdInfo& adInfo) {
    AdsLogger->Debug(">>>>Banner ad loaded");
    _adElementInfo = ads_service::AdElementInfo(adInfo.revenue, adInfo.networkName);
    _isBannerReady = true;
    // After `InternalShow` and then a load, `_isShowed` is true and the banner is shown again
    // here; after `Hide` and then a load it is false and the banner stays hidden.
    if (_isShowed) {
        _sdk->ShowBanner(UnitId());
    }
}

void ApplovinBanner::OnBannerAdFailedEvent(const ErrorInfo& errorInfo) {
    AdsLogger->Debug(">>>>Banner ad failed to load with error code: {0}", errorInfo.code);
    // `_isShowed` is left as it was, so a later successful load still shows a banner that was
    // asked for.
    _isBannerReady = false;
    engine::async::Forget(OnLoadFailed(), "ApplovinBanner::OnLoadFailed");
}

void ApplovinBanner::OnBannerAdClickedEvent() {
    AdsLogger->Debug(">>>>Banner ad clicked");
}

}  // namespace quendle::modules::ads_mediation

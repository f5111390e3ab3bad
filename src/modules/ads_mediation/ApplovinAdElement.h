#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/device/IDeviceInfo.h"
#include "modules/ads_mediation/ApplovinAdElementSettings.h"
#include "modules/ads_mediation/PlatformID.h"
#include "modules/ads_mediation/SdkSubscriptions.h"
#include "modules/ads_service/AdsShowPayload.h"
#include "modules/ads_service/BaseAdElement.h"
#include "sdk/ad_mediation/IAdMediationSdk.h"

namespace quendle::modules::ads_mediation {

/// What the interstitial, the rewarded video and the banner share on the mediation SDK, on top
/// of the ads core's load discipline: the ad unit of the running platform, the SDK, the
/// subscriptions to its callbacks and the revenue and network of the ad loaded last.
///
/// Init subscribes the element once (SubscribeCallbacks). Every format answers a load alike:
/// a loaded ad is recorded as the element's ad, then OnAdLoaded; a failed load runs
/// OnAdLoadFailed, then goes to the core's back-off. Dispose unsubscribes, ends a show still
/// pending (EndPendingShow), then disposes the core. Main thread only: every handler is handed
/// over to it, because the SDK may call back on a thread of its own.
class ApplovinAdElement : public ads_service::BaseAdElement {
public:
    ads_service::AdElementInfo AdElementInfo() const final { return _adElementInfo; }
    void Init() final;
    void Dispose() final;

protected:
    // Each format's constructor repeats the same dependencies: the container reads them from it.
    ApplovinAdElement(const ApplovinAdElementSettings& settings,
                      std::shared_ptr<ads_service::IAdsLogger> adsLogger,
                      std::shared_ptr<ads_service::IDependedNetworkArbiter> dependedNetworksArbiter,
                      std::shared_ptr<ads_service::IAdsAdditionalInfoExecutor> adsAdditionalInfo,
                      std::shared_ptr<engine::device::IDeviceInfo> deviceInfo,
                      std::shared_ptr<sdk::ad_mediation::IAdMediationSdk> sdk);

    void SetAdElementInfo(ads_service::AdElementInfo info) final {
        _adElementInfo = std::move(info);
    }
    std::string UnitId() const final;

    /// Subscribes the format's callbacks: SubscribeLoadAnswers on its callbacks, then what else
    /// the format listens to through SubscribeOnMain.
    virtual void SubscribeCallbacks() = 0;
    /// The format's part of a loaded ad, once it is recorded as the element's ad.
    virtual void OnAdLoaded(const sdk::ad_mediation::AdInfo& adInfo) = 0;
    /// The format's part of a failed load, before the back-off.
    virtual void OnAdLoadFailed(const sdk::ad_mediation::ErrorInfo& /*errorInfo*/) {}
    /// Ends a show still waiting for its outcome; run by Dispose before the core is disposed.
    virtual void EndPendingShow() {}

    /// Subscribes the loaded and failed-to-load callbacks of the format's `callbacks`.
    template <class FormatCallbacks>
    void SubscribeLoadAnswers(FormatCallbacks& callbacks) {
        SubscribeOnMain(callbacks.OnAdLoadedEvent,
                        [this](const std::string&, const sdk::ad_mediation::AdInfo& adInfo) {
                            HandleAdLoaded(adInfo);
                        });
        SubscribeOnMain(callbacks.OnAdLoadFailedEvent,
                        [this](const std::string&, const sdk::ad_mediation::ErrorInfo& errorInfo) {
                            HandleAdLoadFailed(errorInfo);
                        });
    }
    /// Subscribes `handler` to `event`; it runs on the main thread (SdkSubscriptions::AddOnMain).
    template <class... Args, class Handler>
    void SubscribeOnMain(sdk::ad_mediation::SdkEvent<Args...>& event, Handler handler) {
        _subscriptions.AddOnMain(event, MainThreadDispatcher(), std::move(handler));
    }

    /// Reports a display attempt of this element for `payload`, shown by the network `network`.
    void ReportDisplayAttempt(bool displayed, const ads_service::AdsShowPayload& payload,
                              const std::string& network);

    sdk::ad_mediation::IAdMediationSdk& Sdk() const noexcept { return *_sdk; }

private:
    void HandleAdLoaded(const sdk::ad_mediation::AdInfo& adInfo);
    void HandleAdLoadFailed(const sdk::ad_mediation::ErrorInfo& errorInfo);

    PlatformID _unitIds;
    ads_service::AdElementInfo _adElementInfo;
    std::shared_ptr<engine::device::IDeviceInfo> _deviceInfo;
    std::shared_ptr<sdk::ad_mediation::IAdMediationSdk> _sdk;
    SdkSubscriptions _subscriptions;
};

}  // namespace quendle::modules::ads_mediation

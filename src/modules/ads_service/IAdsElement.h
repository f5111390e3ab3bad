#pragma once

#include "engine/async/Task.h"
#include "modules/ads_service/AdElementInfo.h"
#include "modules/ads_service/AdElementType.h"
#include "modules/ads_service/AdsShowPayload.h"

namespace quendle::modules::ads_service {

/// One ad element (banner, interstitial or rewarded video) bound to the mediation SDK. Main
/// thread only.
class IAdsElement {
public:
    virtual ~IAdsElement() = default;

    /// An ad is loaded and can be shown now.
    virtual bool IsReady() const = 0;
    virtual ads_service::AdElementType AdElementType() const = 0;
    /// Revenue and network of the ad loaded last.
    virtual ads_service::AdElementInfo AdElementInfo() const = 0;

    /// Shows the ad; yields whether it was shown (interstitial) or earned its reward (rewarded).
    /// Not supported by the banner (std::logic_error through the task).
    virtual engine::async::Task<bool> ShowAsync(AdsShowPayload payload) = 0;
    /// Subscribes the element to the SDK's callbacks; called once the SDK is initialised.
    virtual void Init() = 0;
    /// Prepares and requests a load: waits for connectivity, lets a depended network load
    /// first, then asks the SDK. A second call while one is being prepared does nothing.
    virtual engine::async::Task<void> Load() = 0;
    /// Shows the ad without waiting for its outcome.
    virtual void Show(AdsShowPayload payload) = 0;
    virtual void Hide() = 0;
};

}  // namespace quendle::modules::ads_service

#pragma once

#include "engine/async/Task.h"
#include "modules/ads_service/AdsShowPayload.h"

namespace quendle::common::ads_facade {

/// The game's one entry to advertising. Showing reports an ad that was not shown as false, never
/// as a failure. Main thread only.
///
/// The ads service is not built yet; this declares the operations the game's code calls today.
class IAdsServiceFacade {
public:
    virtual ~IAdsServiceFacade() = default;

    [[nodiscard]] virtual bool InterReady() const = 0;
    [[nodiscard]] virtual bool RewardedReady() const = 0;
    [[nodiscard]] virtual bool BannerReady() const = 0;
    /// Starts the network SDK; ads become ready later.
    virtual void Init() = 0;
    virtual engine::async::Task<bool> ShowInterstitialAsync(
        modules::ads_service::AdsShowPayload payload) = 0;
    virtual engine::async::Task<bool> ShowRewardedVideoAsync(
        modules::ads_service::AdsShowPayload payload) = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
};

}  // namespace quendle::common::ads_facade

#pragma once

#include "engine/async/Task.h"
#include "modules/ads_service/AdsElementsCompareConfig.h"
#include "modules/ads_service/AdsShowPayload.h"

namespace quendle::modules::ads_service {

/// The advertising of the application: one banner, one interstitial and one rewarded video.
/// Main thread only.
///
/// A show that finds no ready ad yields false and never throws; errors raised while an ad is
/// being shown propagate to the caller.
class IAdsService {
public:
    virtual ~IAdsService() = default;

    virtual bool BannerReady() const = 0;
    virtual bool RewardedReady() const = 0;
    virtual bool InterReady() const = 0;

    /// Starts the mediation SDK; ads become ready later, once it has initialised and loaded.
    virtual void Init() = 0;
    /// Replaces the rules that decide whether a rewarded request may be served by the
    /// interstitial.
    virtual void SetAdvertisingSelectionConfig(AdsElementsCompareConfig config) = 0;
    /// Shows the rewarded video (or the interstitial, as the selection rules say); yields whether
    /// the reward was earned.
    virtual engine::async::Task<bool> ShowRewardedVideoAsync(AdsShowPayload payload) = 0;
    /// Shows the interstitial; yields whether it was displayed.
    virtual engine::async::Task<bool> ShowInterstitialAsync(AdsShowPayload payload) = 0;
    /// Shows the banner, at once or as soon as it has loaded.
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
};

}  // namespace quendle::modules::ads_service

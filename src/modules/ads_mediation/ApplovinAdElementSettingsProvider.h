/*
 * Carries the ad element settings as one injectable object, so that an element can take the
 * provider and pick its own record, as the banner does in its constructor.
 */
#pragma once

#include <utility>

#include "modules/ads_mediation/ApplovinAdElementSettings.h"
#include "modules/ads_mediation/ApplovinBannerAdSettings.h"

namespace quendle::modules::ads_mediation {

/// The three element settings records, each element takes its own.
class ApplovinAdElementSettingsProvider {
public:
    // The first two parameters have the same type, so swapping them compiles and would give each
    // element the other's ad unit.
    ApplovinAdElementSettingsProvider(ApplovinAdElementSettings interstitialSettings,
                                      ApplovinAdElementSettings rewardedSettings,
                                      ApplovinBannerAdSettings bannerSettings)
        : _interstitialSettings(std::move(interstitialSettings)),
          _rewardedSettings(std::move(rewardedSettings)),
          _bannerSettings(std::move(bannerSettings)) {}

    // The getters return references into this object, which are valid only while the provider
    // lives.
    const ApplovinAdElementSettings& InterstitialSettings() const noexcept {
        return _interstitialSettings;
    }
    const ApplovinAdElementSettings& RewardedSettings() const noexcept { return _rewardedSettings; }
    const ApplovinBannerAdSettings& BannerSettings() const noexcept { return _bannerSettings; }

private:
    ApplovinAdElementSettings _interstitialSettings;
    ApplovinAdElementSettings _rewardedSettings;
    ApplovinBannerAdSettings _bannerSettings;
};

}  // namespace quendle::modules::ads_mediation

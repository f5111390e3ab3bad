#pragma once

#include <string>

namespace quendle::sdk::ad_mediation {

/// A full-screen test ad as the desktop simulator asks its presenter to show it.
struct PresentedAd {
    bool isRewarded = false;
    std::string adUnitIdentifier;
    std::string networkName;
    double revenue = 0.0;
    /// Rewarded only: seconds the ad must stay on screen before the reward is granted.
    double rewardCountdownSeconds = 0.0;
    /// Rewarded only: the reward's text ("1 coins").
    std::string rewardText;
};

}  // namespace quendle::sdk::ad_mediation

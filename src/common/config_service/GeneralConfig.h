#pragma once

#include <boost/describe/class.hpp>
#include <vector>

#include "common/config_service/InterstitialPlacement.h"

namespace quendle::common::config_service {

/// The local game configuration, the configuration asset "DefaultGeneralConfig": the
/// interstitial cooldown, the first level with interstitials, hints per rewarded ad and whether
/// each placement shows interstitials. Read by field JSON, so members the asset leaves out keep
/// the values below (those of a newly created asset); a placement is written as its number.
class GeneralConfig {
public:
    /// Whether one placement shows interstitials.
    class PlacementConfig {
    public:
        PlacementConfig() = default;
        PlacementConfig(InterstitialPlacement placement, bool showInter)
            : placement(placement), showInter(showInter) {}

        [[nodiscard]] InterstitialPlacement Placement() const { return placement; }
        [[nodiscard]] bool ShowInter() const { return showInter; }

    private:
        InterstitialPlacement placement = InterstitialPlacement::OnStart;
        bool showInter = false;

        BOOST_DESCRIBE_CLASS(PlacementConfig, (), (), (), (placement, showInter))
    };

    GeneralConfig() = default;
    GeneralConfig(int interstitialCooldown, int firstInterstitialShowLevel,
                  int amountOfHintsPerRewarded, std::vector<PlacementConfig> placementConfigs)
        : interstitialCooldown(interstitialCooldown),
          firstInterstitialShowLevel(firstInterstitialShowLevel),
          amountOfHintsPerRewarded(amountOfHintsPerRewarded),
          placementConfigs(std::move(placementConfigs)) {}

    /// Seconds that must pass after the last interstitial before another is allowed.
    [[nodiscard]] int InterstitialCooldown() const { return interstitialCooldown; }
    /// The lowest level number at which interstitials are allowed.
    [[nodiscard]] int FirstInterstitialShowLevel() const { return firstInterstitialShowLevel; }
    [[nodiscard]] int AmountOfHintsPerRewarded() const { return amountOfHintsPerRewarded; }
    /// In the order authored; the first entry of a placement decides.
    [[nodiscard]] const std::vector<PlacementConfig>& PlacementConfigs() const {
        return placementConfigs;
    }

private:
    int interstitialCooldown = 30;
    int firstInterstitialShowLevel = 4;
    int amountOfHintsPerRewarded = 2;
    std::vector<PlacementConfig> placementConfigs{
        PlacementConfig(InterstitialPlacement::OnStart, false),
        PlacementConfig(InterstitialPlacement::OnStart, false)};

    BOOST_DESCRIBE_CLASS(GeneralConfig, (), (), (),
                         (interstitialCooldown, firstInterstitialShowLevel,
                          amountOfHintsPerRewarded, placementConfigs))
};

}  // namespace quendle::common::config_service

#pragma once

#include "common/config_service/InterstitialPlacement.h"

namespace quendle::common::config_service {

/// Answers whether an interstitial may be shown now at a placement and level, from the local
/// game configuration. Usable once its start-up initializer has run. Main thread only.
class IGeneralConfigHandler {
public:
    virtual ~IGeneralConfigHandler() = default;

    /// The configuration's hints per rewarded ad.
    [[nodiscard]] virtual int AmountOfHintsPerRewarded() const = 0;

    /// False while the cooldown since the last `UpdateInterCountdown` runs, false below the first
    /// interstitial level; otherwise the `showInter` of the first table entry of `placement`.
    /// Throws std::out_of_range "There is no applicable placement config!" when the table has no
    /// entry for it (only once the cooldown and level tests have passed).
    [[nodiscard]] virtual bool IsApplicableToShowInter(InterstitialPlacement placement,
                                                       int levelNumber) const = 0;

    /// Starts the cooldown now. Callers call it after every interstitial attempt the rule
    /// allowed.
    virtual void UpdateInterCountdown() = 0;
};

}  // namespace quendle::common::config_service

#pragma once

#include <string>

#include "sdk/ad_mediation/AdViewPosition.h"

namespace quendle::sdk::ad_mediation {

/// A test banner as the desktop simulator asks its presenter to show it.
struct PresentedBanner {
    std::string adUnitIdentifier;
    std::string networkName;
    double revenue = 0.0;
    AdViewPosition position = AdViewPosition::BottomCenter;
};

}  // namespace quendle::sdk::ad_mediation

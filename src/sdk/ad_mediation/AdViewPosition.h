#pragma once

namespace quendle::sdk::ad_mediation {

/// Where the mediation SDK places a banner on the screen.
enum class AdViewPosition {
    TopCenter = 0,
    BottomCenter = 1,
};

}  // namespace quendle::sdk::ad_mediation

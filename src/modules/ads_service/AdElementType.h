#pragma once

namespace quendle::modules::ads_service {

/// The three kinds of ad element the ads service owns.
enum class AdElementType {
    Banner = 0,
    Interstitial = 1,
    Rewarded = 2,
};

}  // namespace quendle::modules::ads_service

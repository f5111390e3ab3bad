#pragma once

namespace quendle::modules::ads_mediation {

/// Where the banner stands on the screen (authored as its number).
enum class BannerPosition {
    Top = 0,
    Bottom = 1,
};

}  // namespace quendle::modules::ads_mediation

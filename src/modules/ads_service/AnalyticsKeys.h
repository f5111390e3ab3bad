#pragma once

#include <string_view>

namespace quendle::modules::ads_service {

/// The ads module's own analytics keys.
struct AnalyticsKeys {
    static constexpr std::string_view InterInsteadRewarded = "inter_instead_rewarded";
    static constexpr std::string_view InterWinRewarded = "inter_win_rewarded";

    struct Params {
        static constexpr std::string_view LevelId = "level_id";
    };
};

}  // namespace quendle::modules::ads_service

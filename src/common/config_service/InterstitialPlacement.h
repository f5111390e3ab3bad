#pragma once

#include <cstdint>

namespace quendle::common::config_service {

/// The moments of the game at which an interstitial may be asked for.
enum class InterstitialPlacement : std::int32_t {
    OnStart = 0,
    OnRestart = 1,
    OnContinue = 2,
    BeforeWinScreen = 3,
    AfterWinScreen = 4,
};

}  // namespace quendle::common::config_service

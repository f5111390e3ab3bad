#pragma once

#include <cstdint>

namespace quendle::settings {

/// How the player left the settings area.
enum class SettingsResult : std::int32_t {
    /// Closed.
    None = 0,
    /// Confirmed the deletion of their data.
    Reload = 1,
    /// Asked how to play.
    RepeatTutorial = 2,
};

}  // namespace quendle::settings

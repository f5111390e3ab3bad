#pragma once

#include <filesystem>
#include <optional>

#include "engine/app/AppSettings.h"

namespace quendle::main::app {

/// How the game is started (filled from the command line by the game executable).
struct GameOptions {
    engine::app::AppSettings app;
    /// The player's data folder (`--data-dir`); none: the platform's default.
    std::optional<std::filesystem::path> dataFolder;
    /// The assets folder (`--assets-dir`); none: found as AssetsDirectory says.
    std::optional<std::filesystem::path> assetsFolder;
    /// Only compose (`--composition`): the services are chosen as for `app`, but the app gets
    /// no window whatever `app.headless` says, and the game never runs (see GameApplication).
    bool compositionOnly = false;
};

}  // namespace quendle::main::app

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
};

}  // namespace quendle::main::app

#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace quendle::core_game::preview {

/// What the development preview shows (the game's --preview options).
struct PreviewOptions {
    /// "CoreGameScreen" or "WinScreen"; empty: no preview.
    std::string screen;
    /// A level string; empty: the catalogue's level `levelNumber`.
    std::string level;
    /// The 0-based level number shown (the title of the game screen; on the win screen the
    /// button shows the one after it).
    int levelNumber = 0;
    /// Opens the tutorial of the board's size when the game screen appears.
    bool tutorial = false;
    /// No sounds.
    bool mute = false;
    /// The assets folder; empty: found as the game finds it.
    std::optional<std::filesystem::path> assetsDirectory;

    bool IsRequested() const { return !screen.empty(); }
};

}  // namespace quendle::core_game::preview

#pragma once

#include "engine/geometry/Rect.h"

namespace quendle::engine::scene {

/// The surface the game is drawn on, in physical pixels: the letterboxed game area of the
/// window (or the whole window when the game fills it). The safe area is given in the same
/// pixels with the origin at the top-left; on the desktop it is the whole area.
struct ScreenInfo {
    int width = 1080;
    int height = 1920;
    geometry::Rect safeArea{0, 0, 1080, 1920};
    /// Physical pixels per window point (2 on a high-density display).
    float pixelDensity = 1.0F;

    [[nodiscard]] float Aspect() const {
        return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0F;
    }
};

}  // namespace quendle::engine::scene

#pragma once

#include <cstdint>

namespace quendle::engine::scene {

/// The clock of the frame being updated, as the app loop hands it to components.
struct FrameTime {
    double deltaTime = 0.0;          ///< game seconds since the last frame (time scale applied)
    double unscaledDeltaTime = 0.0;  ///< real seconds since the last frame
    double time = 0.0;               ///< game seconds since start
    double unscaledTime = 0.0;       ///< real seconds since start
    std::uint64_t frameCount = 0;
};

}  // namespace quendle::engine::scene

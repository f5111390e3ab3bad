#pragma once

namespace quendle::engine::app {

/// How much of each frame the platform may spend finishing asynchronous loads in the background.
enum class BackgroundLoadingPriority {
    Low = 0,
    BelowNormal = 1,
    Normal = 2,
    High = 4,
};

}  // namespace quendle::engine::app

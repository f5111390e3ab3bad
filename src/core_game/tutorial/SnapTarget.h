#pragma once

namespace quendle::core_game::tutorial {

/// Where a tutorial swipe comes to rest: a horizontal scroll position (0 first slide, 1 last)
/// and the slide there.
struct SnapTarget {
    float Position = 0.0f;
    int Slide = 0;

    friend bool operator==(const SnapTarget&, const SnapTarget&) = default;
};

}  // namespace quendle::core_game::tutorial

#pragma once

namespace quendle::engine::device {

/// A screen's (on the desktop: the window's drawable area's) size in pixels.
struct ScreenSize {
    int width = 0;
    int height = 0;

    bool operator==(const ScreenSize&) const = default;
};

}  // namespace quendle::engine::device

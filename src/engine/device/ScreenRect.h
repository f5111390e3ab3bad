#pragma once

namespace quendle::engine::device {

/// A rectangle on the screen in pixels, origin at the bottom-left corner (y grows upward), as the
/// safe area is reported on phones. Fractional: insets such as a notch need not be whole pixels.
struct ScreenRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    bool operator==(const ScreenRect&) const = default;
};

}  // namespace quendle::engine::device

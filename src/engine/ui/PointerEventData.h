#pragma once

#include "engine/geometry/Vector2.h"

namespace quendle::engine::ui {

/// One pointer (the mouse, or one finger) as the handlers see it.
struct PointerEventData {
    /// -1 for the mouse, else the touch finger's id.
    long long pointerId = -1;
    /// Output pixels, where the pointer is now and where it went down.
    geometry::Vector2 position{};
    geometry::Vector2 pressPosition{};
    /// Movement since the previous event of this pointer, in output pixels.
    geometry::Vector2 delta{};
    /// The same points in design units, through the canvas that was hit when it went down.
    geometry::Vector2 worldPosition{};
    geometry::Vector2 pressWorldPosition{};
    /// False once the pointer has started a drag: releasing it then is not a click.
    bool eligibleForClick = true;
    bool dragging = false;
};

}  // namespace quendle::engine::ui

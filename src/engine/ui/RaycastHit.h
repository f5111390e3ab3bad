#pragma once

#include "engine/geometry/Affine2D.h"
#include "engine/geometry/Vector2.h"

namespace quendle::engine::ui {

class Graphic;

/// The top-most graphic under a point, and the point in design units of its canvas.
struct RaycastHit {
    Graphic* graphic = nullptr;
    geometry::Vector2 worldPosition{};
    /// The canvas layer's mapping, for turning later pointer positions into design units.
    geometry::Affine2D designToPixels{};
};

}  // namespace quendle::engine::ui

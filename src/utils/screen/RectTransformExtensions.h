#pragma once

#include "engine/geometry/Rect.h"
#include "engine/scene/RectTransform.h"

namespace quendle::utils::screen {

class RectTransformExtensions {
public:
    RectTransformExtensions() = delete;

    /// The rectangle spanned in design space by the layout rectangle's bottom-left and
    /// top-right corners (after its rotation and scale): left and top are the smaller
    /// coordinates, width and height the absolute differences. Uses the last layout pass.
    static engine::geometry::Rect GetWorldRect(const engine::scene::RectTransform& transform);
};

}  // namespace quendle::utils::screen

#pragma once

#include <vector>

#include "engine/geometry/Affine2D.h"
#include "engine/geometry/Rect.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"

namespace quendle::engine::ui {

/// One drawing layer of a frame: a root canvas, or a nested canvas that overrides sorting,
/// with the mapping from design space to output pixels of the camera it is drawn through.
struct CanvasLayer {
    Canvas* canvas = nullptr;
    geometry::Affine2D designToPixels{};
    float pixelsPerUnit = 1.0F;
};

/// The layers of the active canvases in drawing order (ascending sorting order, ties in tree
/// order) for `viewport`, the output pixels the game area covers.
std::vector<CanvasLayer> CollectCanvasLayers(const scene::Scene& scene,
                                             const geometry::Rect& viewport);

}  // namespace quendle::engine::ui

#pragma once

#include "engine/geometry/Rect.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace quendle::engine::ui {

/// Draws a scene: fills the game area with the main camera's background colour, then every
/// canvas layer in order, each subtree in sibling order with group opacity multiplied down and
/// rect masks clipping. What lies beneath an opaque cover of the whole game area (a plain,
/// square-cornered, fully opaque fill outside any mask) is not drawn: it could not be seen. The
/// tree may not change while this runs (SceneTreeError).
class UiRenderer {
public:
    /// Lays out the scene if needed and draws it into `viewport` (output pixels). Every pixel
    /// of the viewport is painted opaquely (the camera's background, or a cover over it). Does
    /// not clear outside the viewport and does not present.
    static void Draw(scene::Scene& scene, render::Renderer& renderer,
                     const geometry::Rect& viewport);
};

}  // namespace quendle::engine::ui

#pragma once

#include <vector>

#include "engine/geometry/Rect.h"
#include "engine/render/DrawRecord.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace quendle::engine::ui {

/// Draws a scene: fills the game area with the main camera's background colour, then every
/// canvas layer in order, each subtree in sibling order with group opacity multiplied down and
/// rect masks clipping. What lies beneath an opaque cover of the whole game area (a plain,
/// square-cornered, fully opaque fill outside any mask) is not drawn: it could not be seen, and
/// its nodes are marked hidden (Node::HiddenByCover) so that their animations may rest. The
/// tree may not change while this runs (SceneTreeError).
class UiRenderer {
public:
    /// Lays out the scene if needed and draws it into `viewport` (output pixels). Every pixel
    /// of the viewport is painted opaquely (the camera's background, or a cover over it). Does
    /// not clear outside the viewport and does not present.
    static void Draw(scene::Scene& scene, render::Renderer& renderer,
                     const geometry::Rect& viewport);
    /// Starts a drawing pass of the scene and records what Draw would draw into `into`, drawing
    /// nothing (Renderer::BeginRecording). Calls painted over entirely by a later opaque one are
    /// left out (DamageRegions::DropOccluded) and the nodes all of whose calls were are marked
    /// hidden, like those beneath a cover of the whole game area. Draw calls that follow in the
    /// same frame mark nodes in this pass.
    static void Record(scene::Scene& scene, render::Renderer& renderer,
                       const geometry::Rect& viewport, std::vector<render::DrawRecord>& into);
};

}  // namespace quendle::engine::ui

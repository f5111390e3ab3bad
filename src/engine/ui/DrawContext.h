#pragma once

#include "engine/geometry/Affine2D.h"
#include "engine/render/Renderer.h"

namespace quendle::engine::ui {

/// What a graphic needs to draw itself during the render phase.
struct DrawContext {
    render::Renderer& renderer;
    /// From the node's own space (design units, pivot at 0,0) to output pixels.
    geometry::Affine2D toPixels;
    /// Product of the group opacities above the node.
    float alpha = 1.0F;
    /// Output pixels per design unit of the canvas (the window scale); text is rasterised at
    /// its design size times this, so it stays crisp at every window size.
    float pixelsPerUnit = 1.0F;
};

}  // namespace quendle::engine::ui

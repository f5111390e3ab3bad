/*
 * Fills the node's rectangle with the effective colour, and skips the fill call while that colour
 * is fully transparent.
 */
#include "engine/ui/InputBlocker.h"

#include "engine/scene/Node.h"

namespace quendle::engine::ui {

void InputBlocker::Draw(const DrawContext& context) {
    const render::Color c = EffectiveColor(context.alpha);
    if (c.a > 0.0F) {
        context.renderer.FillRect(context.toPixels, GetNode().Transform().LocalRect(), c);
    }
}

}  // namespace quendle::engine::ui

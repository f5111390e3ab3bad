/*
 * Holds a shared radial pattern and hands it to the renderer with the node's local rect, marking
 * itself dirty when the pattern is replaced and drawing nothing for an empty rect.
 */
#include "engine/ui/RadialImage.h"

#include <utility>

#include "engine/scene/Node.h"

namespace quendle::engine::ui {

void RadialImage::SetPattern(std::shared_ptr<const render::RadialPattern> pattern) {
    _pattern = std::move(pattern);
    MarkDirty();
}

void RadialImage::Draw(const DrawContext& context) {
    const geometry::Rect rect = GetNode().Transform().LocalRect();
    if (!_pattern || rect.IsEmpty()) {
        return;
    }
    context.renderer.DrawRadialPattern(*_pattern, context.toPixels, rect,
                                       EffectiveColor(context.alpha));
}

}  // namespace quendle::engine::ui

/*
 * Combines authored colour, control tint and group opacity into the drawn colour, and marks the
 * graphic dirty only when colour or tint really changes.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/Node.h"

namespace quendle::engine::ui {

void Graphic::SetColor(render::Color color) {
    if (color == _color) {
        return;
    }
    _color = color;
    MarkDirty();
}

void Graphic::SetTint(render::Color tint) {
    if (tint == _tint) {
        return;
    }
    _tint = tint;
    MarkDirty();
}

render::Color Graphic::EffectiveColor(float groupAlpha) const {
    render::Color c = _color * _tint;
    // A colour-times-tint alpha of 0.8 under group alpha 0.5 gives 0.4.
    c.a *= groupAlpha;
    return c;
}

bool Graphic::ContainsLocalPoint(geometry::Vector2 local) const {
    return GetNode().Transform().LocalRect().Contains(local);
}

}  // namespace quendle::engine::ui

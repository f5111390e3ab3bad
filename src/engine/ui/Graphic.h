#pragma once

#include "engine/geometry/Vector2.h"
#include "engine/render/Color.h"
#include "engine/scene/Component.h"
#include "engine/ui/DrawContext.h"

namespace quendle::engine::ui {

/// A component that draws in its node's rectangle on a canvas, and that taps can hit when it
/// is a raycast target. Graphics outside any Canvas are not drawn.
class Graphic : public scene::Component {
public:
    [[nodiscard]] render::Color GetColor() const { return _color; }
    void SetColor(render::Color color);
    /// A multiplier over the colour, owned by controls (a button's pressed tint), so that the
    /// authored colour is never overwritten.
    [[nodiscard]] render::Color GetTint() const { return _tint; }
    void SetTint(render::Color tint);
    /// The colour drawn: colour × tint, with the group opacity applied to alpha.
    [[nodiscard]] render::Color EffectiveColor(float groupAlpha) const;

    /// Taps hit this graphic (and go to the first handler above it) when true.
    [[nodiscard]] bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool value) { _raycastTarget = value; }

    virtual void Draw(const DrawContext& context) = 0;
    /// Whether a point of the node's own space is on the graphic; the whole rectangle by
    /// default.
    [[nodiscard]] virtual bool ContainsLocalPoint(geometry::Vector2 local) const;

private:
    render::Color _color = render::Color::White();
    render::Color _tint = render::Color::White();
    bool _raycastTarget = true;
};

}  // namespace quendle::engine::ui

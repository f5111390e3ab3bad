#pragma once

#include <memory>

#include "engine/geometry/Vector2.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Color.h"
#include "engine/ui/Graphic.h"

namespace quendle::engine::ui {

/// A filled rectangle in its node's rect: a colour (with alpha), rounded corners, an optional
/// picture tinted by the colour, an optional outline drawn inside the edge and an optional
/// soft shadow under it. All sizes are in design units.
class Image : public Graphic {
public:
    [[nodiscard]] float CornerRadius() const { return _cornerRadius; }
    void SetCornerRadius(float radius);

    /// A picture stretched over the rect (rounded corners do not clip it); nullptr for none.
    [[nodiscard]] const std::shared_ptr<render::Bitmap>& Bitmap() const { return _bitmap; }
    void SetBitmap(std::shared_ptr<render::Bitmap> bitmap);
    /// Keeps the picture's aspect ratio, centred in the rect.
    void SetPreserveAspect(bool value);

    /// Whether the inside is filled (false: only the outline and shadow are drawn).
    [[nodiscard]] bool FillCenter() const { return _fillCenter; }
    void SetFillCenter(bool value);

    [[nodiscard]] float OutlineWidth() const { return _outlineWidth; }
    [[nodiscard]] render::Color OutlineColor() const { return _outlineColor; }
    /// Width 0 means no outline.
    void SetOutline(render::Color color, float width);

    [[nodiscard]] render::Color ShadowColor() const { return _shadowColor; }
    [[nodiscard]] float ShadowBlur() const { return _shadowBlur; }
    [[nodiscard]] geometry::Vector2 ShadowOffset() const { return _shadowOffset; }
    /// A shadow of the shape moved by `offset`, fading over `blur` units; a transparent colour
    /// means none.
    void SetShadow(render::Color color, float blur, geometry::Vector2 offset);

    void Draw(const DrawContext& context) override;

private:
    float _cornerRadius = 0.0F;
    std::shared_ptr<render::Bitmap> _bitmap;
    bool _preserveAspect = false;
    bool _fillCenter = true;
    float _outlineWidth = 0.0F;
    render::Color _outlineColor = render::Color::Clear();
    render::Color _shadowColor = render::Color::Clear();
    float _shadowBlur = 0.0F;
    geometry::Vector2 _shadowOffset{};
};

}  // namespace quendle::engine::ui

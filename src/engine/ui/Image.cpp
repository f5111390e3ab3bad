/*
 * Paints the node's rectangle from back to front: shadow first, then the picture or the solid
 * fill, then the outline. The setters only store values and mark the graphic dirty; Draw reads
 * them afresh and keeps no cache. The context's alpha is applied to all three layers, so they fade
 * together.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace quendle::engine::ui {

using geometry::Affine2D;
using geometry::Rect;

void Image::SetCornerRadius(float radius) {
    _cornerRadius = std::max(0.0F, radius);
    MarkDirty();
}

void Image::SetBitmap(std::shared_ptr<render::Bitmap> bitmap) {
    _bitmap = std::move(bitmap);
    MarkDirty();
}

void Image::SetPreserveAspect(bool value) {
    _preserveAspect = value;
    MarkDirty();
}

void Image::SetFillCenter(bool value) {
    _fillCenter = value;
    MarkDirty();
}

void Image::SetOutline(render::Color color, float width) {
    _outlineColor = color;
    _outlineWidth = std::max(0.0F, width);
    MarkDirty();
}

void Image::SetShadow(render::Color color, float blur, geometry::Vector2 offset) {
    _shadowColor = color;
    _shadowBlur = std::max(0.0F, blur);
    _shadowOffset = offset;
    MarkDirty();
}

void Image::Draw(const DrawContext& context) {
    const Rect rect = GetNode().Transform().LocalRect();
    if (rect.IsEmpty()) {
        return;
    }
    render::Renderer& r = context.renderer;
    const render::Color fill = EffectiveColor(context.alpha);
    if (_shadowColor.a > 0.0F) {
        render::Color shadow = _shadowColor;
        // Only the tint's alpha is used: the shadow keeps its own colour but fades with the
        // graphic.
        shadow.a *= context.alpha * GetTint().a;
        // True only when a fully opaque plain fill will hide the shadow's middle. A picture does
        // not count, as it may have transparent pixels or leave part of the rect bare.
        const bool covered = _fillCenter && !_bitmap && fill.A8() == 255;
        r.DrawShadow(context.toPixels, rect, _cornerRadius, _shadowBlur, _shadowOffset, shadow,
                     covered);
    }
    if (_bitmap) {
        Rect target = rect;
        if (_preserveAspect && _bitmap->Width() > 0 && _bitmap->Height() > 0) {
            const float aspect =
                static_cast<float>(_bitmap->Width()) / static_cast<float>(_bitmap->Height());
            // A rect wider in proportion than the picture limits it by height, otherwise by width.
            // A square picture in a 200 by 100 rect gets w = 100 and moves right by 50.
            if (rect.width / rect.height > aspect) {
                const float w = rect.height * aspect;
                target = {rect.x + (rect.width - w) * 0.5F, rect.y, w, rect.height};
            } else {
                const float h = rect.width / aspect;
                target = {rect.x, rect.y + (rect.height - h) * 0.5F, rect.width, h};
            }
        }
        r.DrawBitmap(_bitmap, context.toPixels, target, fill);
    } else if (_fillCenter) {
        r.FillRoundedRect(context.toPixels, rect, _cornerRadius, fill);
    }
    if (_outlineWidth > 0.0F && _outlineColor.a > 0.0F) {
        render::Color outline = _outlineColor * GetTint();
        outline.a *= context.alpha;
        r.StrokeRoundedRect(context.toPixels, rect, _cornerRadius, _outlineWidth, outline);
    }
}

}  // namespace quendle::engine::ui

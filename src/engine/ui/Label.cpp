/*
 * Draws text from a cached texture that is rebuilt lazily. Setters that affect the pixels ignore
 * equal values, otherwise they set the stale flag and mark the graphic dirty; the rasterising
 * itself waits for Draw, where the pixel scale and renderer are known. Draw then places the
 * texture in the rect by the alignment and tints it.
 */
#include "engine/ui/Label.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace quendle::engine::ui {

using geometry::Rect;

void Label::SetText(std::string text) {
    if (text == _text) {
        return;
    }
    _text = std::move(text);
    _textureStale = true;
    MarkDirty();
}

void Label::SetFontSize(float size) {
    if (size == _fontSize) {
        return;
    }
    _fontSize = size;
    _textureStale = true;
    MarkDirty();
}

void Label::SetFontWeight(render::FontWeight weight) {
    if (weight == _weight) {
        return;
    }
    _weight = weight;
    _textureStale = true;
    MarkDirty();
}

void Label::SetAlignment(TextAnchor alignment) {
    if (alignment == _alignment) {
        return;
    }
    _alignment = alignment;
    // The alignment of lines within the block is baked into the texture, so moving the block alone
    // would not be enough.
    _textureStale = true;
    MarkDirty();
}

void Label::SetWrap(bool wrap) {
    if (wrap == _wrap) {
        return;
    }
    _wrap = wrap;
    _textureStale = true;
    MarkDirty();
}

void Label::Draw(const DrawContext& context) {
    const Rect rect = GetNode().Transform().LocalRect();
    const float ppu = context.pixelsPerUnit;
    // The cache key is in whole pixels: size 40 at 1.5 pixels per unit gives 60. A wrap width of 0
    // stands for no wrapping.
    const int pixelSize = static_cast<int>(std::lround(_fontSize * ppu));
    const int wrapWidth = _wrap ? static_cast<int>(std::floor(rect.width * ppu)) : 0;
    if (_textureStale || pixelSize != _texturePixelSize || wrapWidth != _textureWrapWidth ||
        context.renderer.Id() != _textureRenderer) {
        _texture.reset();
        _renderedSize = {};
        if (!_text.empty() && pixelSize > 0) {
            const float h = HorizontalFraction(_alignment);
            const auto lineAlignment = h == 0.0F   ? render::HorizontalAlignment::Left
                                       : h == 1.0F ? render::HorizontalAlignment::Right
                                                   : render::HorizontalAlignment::Center;
            _texture =
                context.renderer.RenderText(_text, _weight, pixelSize, wrapWidth, lineAlignment);
            ++_rasterisations;
        }
        // Cleared even when no texture was made, so an empty text is not tried again on each draw.
        _textureStale = false;
        _texturePixelSize = pixelSize;
        _textureWrapWidth = wrapWidth;
        _textureRenderer = context.renderer.Id();
        if (_texture) {
            _renderedSize = {static_cast<float>(_texture->Width()) / ppu,
                             static_cast<float>(_texture->Height()) / ppu};
        }
    }
    if (!_texture) {
        return;
    }
    // Worked out from the current scale each time, because a small scale change can round to the
    // same pixel size and keep the old texture.
    const float w = static_cast<float>(_texture->Width()) / ppu;
    const float h = static_cast<float>(_texture->Height()) / ppu;
    const float x = rect.x + (rect.width - w) * HorizontalFraction(_alignment);
    const float y = rect.y + (rect.height - h) * VerticalFraction(_alignment);
    context.renderer.DrawText(*_texture, context.toPixels, Rect{x, y, w, h},
                              EffectiveColor(context.alpha));
}

}  // namespace quendle::engine::ui

#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/FontWeight.h"
#include "engine/render/TextTexture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace quendle::engine::ui {

/// A text label in its node's rect, in the UI font. The text is shaped and rasterised once, at
/// its physical pixel size (font size × the canvas's pixels per unit), and kept as a texture
/// until its text, size, weight, alignment, wrap width or the pixel scale changes; a colour
/// change only re-tints it.
class Label : public Graphic {
public:
    [[nodiscard]] const std::string& Text() const { return _text; }
    /// UTF-8; "\n" starts a new line.
    void SetText(std::string text);

    /// Em size in design units.
    [[nodiscard]] float FontSize() const { return _fontSize; }
    void SetFontSize(float size);
    [[nodiscard]] render::FontWeight FontWeight() const { return _weight; }
    void SetFontWeight(render::FontWeight weight);
    [[nodiscard]] TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment);
    /// Breaks lines at the rect's width when true; otherwise lines run past it.
    [[nodiscard]] bool Wrap() const { return _wrap; }
    void SetWrap(bool wrap);

    /// Size of the rasterised text in design units (zero before the first draw or for an
    /// empty text).
    [[nodiscard]] geometry::Vector2 RenderedSize() const { return _renderedSize; }
    /// How many times the text has been rasterised (tests check that it is cached).
    [[nodiscard]] std::uint64_t RasterisationCount() const { return _rasterisations; }

    void Draw(const DrawContext& context) override;

private:
    std::string _text;
    float _fontSize = 40.0F;
    render::FontWeight _weight = render::FontWeight::Regular;
    TextAnchor _alignment = TextAnchor::MiddleCenter;
    bool _wrap = false;

    // The cache: the texture and what it was made for.
    std::unique_ptr<render::TextTexture> _texture;
    bool _textureStale = true;
    int _texturePixelSize = 0;
    int _textureWrapWidth = 0;
    std::uint64_t _textureRenderer = 0;
    geometry::Vector2 _renderedSize{};
    std::uint64_t _rasterisations = 0;
};

}  // namespace quendle::engine::ui

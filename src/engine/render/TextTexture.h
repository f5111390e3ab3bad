#pragma once

#include <cstdint>

#include "engine/render/SdlPointers.h"

namespace quendle::engine::render {

/// A text shaped and rasterised once, in white, at a pixel size; drawn tinted by a colour, so a
/// colour change needs no new rasterisation. Made by Renderer::RenderText and usable only with
/// the renderer that made it (see RendererId).
class TextTexture {
public:
    TextTexture(SdlTexturePtr texture, int width, int height, std::uint64_t rendererId)
        : _texture(std::move(texture)), _width(width), _height(height), _rendererId(rendererId) {}

    [[nodiscard]] int Width() const { return _width; }
    [[nodiscard]] int Height() const { return _height; }
    [[nodiscard]] SDL_Texture* Native() const { return _texture.get(); }
    [[nodiscard]] std::uint64_t RendererId() const { return _rendererId; }

private:
    SdlTexturePtr _texture;
    int _width;
    int _height;
    std::uint64_t _rendererId;
};

}  // namespace quendle::engine::render

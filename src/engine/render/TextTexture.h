#pragma once

#include <cstdint>

#include "engine/render/SdlPointers.h"

namespace quendle::engine::render {

/// A text shaped and rasterised once, in white, at a pixel size; drawn tinted by a colour, so a
/// colour change needs no new rasterisation. Made by Renderer::RenderText and usable only with
/// the renderer that made it (see RendererId). Holds the picture, and its texture when the
/// renderer draws through SDL.
class TextTexture {
public:
    TextTexture(SdlSurfacePtr surface, SdlTexturePtr texture, std::uint64_t rendererId)
        : _surface(std::move(surface)), _texture(std::move(texture)), _rendererId(rendererId) {}

    [[nodiscard]] int Width() const { return _surface->w; }
    [[nodiscard]] int Height() const { return _surface->h; }
    [[nodiscard]] SDL_Surface* Surface() const { return _surface.get(); }
    /// nullptr for the software rasteriser.
    [[nodiscard]] SDL_Texture* Native() const { return _texture.get(); }
    [[nodiscard]] std::uint64_t RendererId() const { return _rendererId; }

private:
    SdlSurfacePtr _surface;
    SdlTexturePtr _texture;
    std::uint64_t _rendererId;
};

}  // namespace quendle::engine::render

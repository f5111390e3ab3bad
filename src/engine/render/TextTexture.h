#pragma once

#include <atomic>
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
        : _surface(std::move(surface)),
          _texture(std::move(texture)),
          _rendererId(rendererId),
          _serial(NextSerial()) {}

    [[nodiscard]] int Width() const { return _surface->w; }
    [[nodiscard]] int Height() const { return _surface->h; }
    [[nodiscard]] SDL_Surface* Surface() const { return _surface.get(); }
    /// nullptr for the software rasteriser.
    [[nodiscard]] SDL_Texture* Native() const { return _texture.get(); }
    [[nodiscard]] std::uint64_t RendererId() const { return _rendererId; }
    /// Unique per text picture for the life of the process: a new text at the same address is
    /// told apart from the old one.
    [[nodiscard]] std::uint64_t Serial() const { return _serial; }

private:
    static std::uint64_t NextSerial() {
        static std::atomic<std::uint64_t> next{1};
        return next++;
    }

    SdlSurfacePtr _surface;
    SdlTexturePtr _texture;
    std::uint64_t _rendererId;
    std::uint64_t _serial;
};

}  // namespace quendle::engine::render

#pragma once

#include <SDL.h>

#include <map>
#include <tuple>

#include "engine/render/SdlPointers.h"

namespace quendle::engine::render {

/// The antialiased corner pieces of rounded rectangles, outlines and soft shadows, kept as
/// small white textures ("nine patches") that the renderer tints with a colour. A patch of
/// corner size k is a (2k+1) x (2k+1) picture of the shape whose straight edges are one pixel
/// long: its four k x k corners are drawn as they are and its middle row and column are
/// stretched along the edges, so one texture serves every rectangle size. Shapes of the same
/// radius share a texture, which is why a screen of equal tiles costs a handful of blits each.
class ShapeCache {
public:
    enum class Kind { Fill, Stroke, Shadow };

    struct Patch {
        /// The picture (ARGB, white with coverage alpha), only without an SDL renderer (the
        /// software rasteriser draws it); with one, the texture alone holds it.
        SDL_Surface* surface = nullptr;
        SDL_Texture* texture = nullptr;  ///< its texture, only with an SDL renderer
        int corner = 0;                  ///< k: corner size in pixels
    };

    /// `renderer` is the SDL renderer the textures are made for; nullptr keeps pictures only
    /// (the software rasteriser draws them directly).
    explicit ShapeCache(SDL_Renderer* renderer) : _renderer(renderer) {}

    /// Fill: a rounded corner of `radius` pixels. Stroke: a ring `thickness` pixels wide inside
    /// that corner. Shadow: the corner blurred over `blur` pixels on each side of the edge.
    /// Sizes are quantised to a quarter pixel. The patch lives as long as this cache.
    Patch Get(Kind kind, float radius, float thickness, float blur);

    /// Alpha of the patch at pixel (x, y): exposed for tests of the shape arithmetic.
    static float Coverage(Kind kind, int corner, float radius, float thickness, float blur, float x,
                          float y);
    static int CornerSize(Kind kind, float radius, float thickness, float blur);

    [[nodiscard]] std::size_t Size() const { return _patches.size(); }

private:
    struct Entry {
        SdlSurfacePtr surface;
        SdlTexturePtr texture;
        int corner = 0;
    };
    SDL_Renderer* _renderer;
    std::map<std::tuple<Kind, int, int, int>, Entry> _patches;
};

}  // namespace quendle::engine::render

#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <list>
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
///
/// The patches are kept within a byte budget (four bytes a pixel): when a new patch takes the
/// total past it, the least recently used ones go, so a cache holds about what the screens in
/// use draw however many sizes came and went (a popup growing in asks for a patch per size);
/// a patch that went is made again when it is drawn again.
class ShapeCache {
public:
    enum class Kind { Fill, Stroke, Shadow };

    /// What the patches may take together by default. The largest screen, the win screen, draws
    /// about 1.1 MB of them in one frame at 540 x 960 (its round badge alone is a 1 MB corner),
    /// and a budget below what one frame draws would make its patches again every frame.
    static constexpr std::size_t DefaultBudgetBytes = std::size_t{2} * 1024 * 1024;

    struct Patch {
        /// The picture (ARGB, white with coverage alpha), only without an SDL renderer (the
        /// software rasteriser draws it); with one, the texture alone holds it.
        SDL_Surface* surface = nullptr;
        SDL_Texture* texture = nullptr;  ///< its texture, only with an SDL renderer
        int corner = 0;                  ///< k: corner size in pixels
    };

    /// `renderer` is the SDL renderer the textures are made for; nullptr keeps pictures only
    /// (the software rasteriser draws them directly).
    explicit ShapeCache(SDL_Renderer* renderer, std::size_t budgetBytes = DefaultBudgetBytes)
        : _renderer(renderer), _budgetBytes(budgetBytes) {}

    /// Fill: a rounded corner of `radius` pixels. Stroke: a ring `thickness` pixels wide inside
    /// that corner. Shadow: the corner blurred over `blur` pixels on each side of the edge.
    /// Sizes are quantised to a quarter pixel. The patch stays valid until the next Get, which
    /// may let it go to keep the budget: draw with it at once.
    Patch Get(Kind kind, float radius, float thickness, float blur);

    /// Alpha of the patch at pixel (x, y): exposed for tests of the shape arithmetic.
    static float Coverage(Kind kind, int corner, float radius, float thickness, float blur, float x,
                          float y);
    static int CornerSize(Kind kind, float radius, float thickness, float blur);

    [[nodiscard]] std::size_t Size() const { return _patches.size(); }
    /// The pixels of the patches held, in bytes.
    [[nodiscard]] std::size_t Bytes() const { return _bytes; }
    /// Never more is held, but for a single patch larger than the budget on its own.
    [[nodiscard]] std::size_t BudgetBytes() const { return _budgetBytes; }
    /// Patches made so far and their bytes (a patch let go and made again counts again).
    [[nodiscard]] std::uint64_t Rasterisations() const { return _rasterisations; }
    [[nodiscard]] std::uint64_t RasterisedBytes() const { return _rasterisedBytes; }

private:
    using Key = std::tuple<Kind, int, int, int>;
    struct Entry {
        SdlSurfacePtr surface;
        SdlTexturePtr texture;
        int corner = 0;
        std::size_t bytes = 0;
        std::list<Key>::iterator use;  // its place in _recent
    };
    /// Lets the least recently used patches go, never `keep`, until the budget holds.
    void Trim(const Key& keep);

    SDL_Renderer* _renderer;
    std::size_t _budgetBytes;
    std::map<Key, Entry> _patches;
    std::list<Key> _recent;  // the most recently used first
    std::size_t _bytes = 0;
    std::uint64_t _rasterisations = 0;
    std::uint64_t _rasterisedBytes = 0;
};

}  // namespace quendle::engine::render

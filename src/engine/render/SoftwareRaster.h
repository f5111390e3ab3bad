#pragma once

#include <SDL.h>

#include <cstdint>

#include "engine/geometry/Affine2D.h"
#include "engine/render/PixelRect.h"

namespace quendle::engine::render {

/// Draws straight into a 32-bit XRGB/ARGB surface on the CPU: solid and blended fills, tinted
/// blits of ARGB pictures (1:1, stretched, or through any affine transform with bilinear
/// filtering) and shapes given by a per-pixel coverage function. It exists because SDL's own
/// software fills and copies use non-temporal stores, which make every small rectangle cost
/// tens of microseconds; plain cached stores here are about ten times faster for UI-sized
/// shapes. The target is treated as opaque (its alpha is written as 255).
class SoftwareRaster {
public:
    struct Rgba {
        std::uint8_t r = 0, g = 0, b = 0, a = 0;
    };

    void SetTarget(SDL_Surface* target);
    [[nodiscard]] SDL_Surface* Target() const { return _target; }
    /// Restricts drawing to `clip` (intersected with the target); nullptr for the whole target.
    /// `limit`, when given, restricts it further without changing what the pixels inside it
    /// become: a part of a drawing redrawn under a limit has exactly the pixels of the whole.
    void SetClip(const PixelRect* clip, const PixelRect* limit = nullptr);

    void Fill(PixelRect rect, Rgba color);
    /// Copies `source` (`sourceRect` of a 32-bit ARGB surface) onto `target`, stretching with
    /// the nearest pixel when the sizes differ, tinted by `tint`. With `maskOnly` the source's
    /// colour is ignored (a white shape or glyph mask), which is the fast path.
    /// Pixels inside `exclude` (when given) are left alone: the part of a shadow that an opaque
    /// shape will cover is not worth blending.
    void Blit(const SDL_Surface& source, const SDL_Rect& sourceRect, PixelRect target, Rgba tint,
              bool maskOnly, const PixelRect* exclude = nullptr);
    /// Draws `source` through `pixelToSource` (output pixel centre to source pixel
    /// coordinates) over `bounds`, filtering bilinearly; `pixelsPerTexel` (the output size of
    /// one source pixel along x and y) turns the distance to the picture's edge into an
    /// antialiased border. Only the part of each row that the turned picture reaches is
    /// visited, and away from its border the sample place is stepped in fixed point, with only
    /// the alpha filtered where the four texels share one colour (generated pictures mostly do).
    void BlitTransformed(const SDL_Surface& source, const geometry::Affine2D& pixelToSource,
                         geometry::Vector2 pixelsPerTexel, PixelRect bounds, Rgba tint,
                         bool maskOnly);
    /// Blends `color` over `bounds` with the coverage (0..1) that `coverage(x, y)` gives for
    /// the pixel centre (x, y).
    template <class Coverage>
    void FillCoverage(PixelRect bounds, Rgba color, Coverage coverage);

    /// The bounds of `rect` clipped to the target and the clip.
    [[nodiscard]] PixelRect Clipped(PixelRect rect) const { return rect.Intersect(_clip); }

private:
    [[nodiscard]] std::uint32_t* Row(int y) const {
        return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(_target->pixels) +
                                                static_cast<std::ptrdiff_t>(y) * _target->pitch);
    }
    static void BlendPixel(std::uint32_t& d, std::uint32_t rgb, std::uint32_t alpha);

    SDL_Surface* _target = nullptr;
    PixelRect _bounds{};
    PixelRect _clip{};
    PixelRect _unlimited{};  // the clip without the limit: where turned pictures step from
};

inline void SoftwareRaster::BlendPixel(std::uint32_t& d, std::uint32_t rgb, std::uint32_t alpha) {
    // alpha in 0..255, mapped to 0..256 so that 255 replaces the pixel exactly.
    const std::uint32_t a = alpha + (alpha >> 7U);
    const std::uint32_t drb = d & 0xFF00FFU;
    const std::uint32_t dg = d & 0x00FF00U;
    const std::uint32_t rb = (drb + ((((rgb & 0xFF00FFU) - drb) * a) >> 8U)) & 0xFF00FFU;
    const std::uint32_t g = (dg + ((((rgb & 0x00FF00U) - dg) * a) >> 8U)) & 0x00FF00U;
    d = 0xFF000000U | rb | g;
}

template <class Coverage>
void SoftwareRaster::FillCoverage(PixelRect bounds, Rgba color, Coverage coverage) {
    const PixelRect r = Clipped(bounds);
    if (r.IsEmpty() || color.a == 0) {
        return;
    }
    const std::uint32_t rgb =
        (std::uint32_t{color.r} << 16U) | (std::uint32_t{color.g} << 8U) | std::uint32_t{color.b};
    for (int y = r.y0; y < r.y1; ++y) {
        std::uint32_t* row = Row(y);
        const float py = static_cast<float>(y) + 0.5F;
        for (int x = r.x0; x < r.x1; ++x) {
            const float c = coverage(static_cast<float>(x) + 0.5F, py);
            if (c <= 0.0F) {
                continue;
            }
            const auto alpha =
                static_cast<std::uint32_t>(std::min(c, 1.0F) * static_cast<float>(color.a) + 0.5F);
            if (alpha != 0) {
                BlendPixel(row[x], rgb, alpha);
            }
        }
    }
}

}  // namespace quendle::engine::render

#pragma once

#include <cstdint>

namespace quendle::engine::render::pixel_spans {

// The inner loops of the software rasteriser: runs of 32-bit pixels of one row, written opaque
// (alpha 255). Where the processor has AVX2 they take eight pixels at a time, else four with
// SSE2, else one; every width gives the same pixels.

/// a * b / 255 rounded, for a and b in 0..255.
[[nodiscard]] constexpr std::uint32_t Mul255(std::uint32_t a, std::uint32_t b) {
    const std::uint32_t x = a * b + 128U;
    return (x + (x >> 8U)) >> 8U;
}

/// Sets `count` pixels to `rgb`, opaque.
void FillSpan(std::uint32_t* d, int count, std::uint32_t rgb);

/// Blends `rgb` over `count` pixels at `alpha` (0..255): each channel becomes exactly
/// (d * (256 - a) + c * a) / 256 with a = alpha + alpha / 128 (0..256), so 255 replaces.
void BlendSpan(std::uint32_t* d, int count, std::uint32_t rgb, std::uint32_t alpha);

/// Blends `rgb` over `count` pixels, each at the alpha of the matching pixel of the mask `s`
/// (its top byte) times `tintAlpha`, rounded as Mul255 and then blended as BlendSpan; pixels
/// whose alpha comes out 0 are left untouched. Runs of transparent mask pixels (most of a
/// glyph's box) cost one compare per group.
void BlendMaskSpan(std::uint32_t* d, const std::uint32_t* s, int count, std::uint32_t rgb,
                   std::uint32_t tintAlpha);

}  // namespace quendle::engine::render::pixel_spans

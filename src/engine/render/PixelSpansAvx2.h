#pragma once

// The AVX2 step of the software rasteriser's masked blends, shared by the loops that make their
// eight alphas in different ways (PixelSpans, RadialPatternRaster). Only for callers compiled
// for AVX2 (a function with target("avx2")) that have checked the processor has it.

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>

#include <cstdint>

#define QUENDLE_PIXEL_SPANS_HAVE_AVX2 1

namespace quendle::engine::render::pixel_spans::avx2 {

/// Whether the processor has AVX2, asked once per process (the build itself targets plain
/// x86-64).
inline bool Available() {
    static const bool has = [] {
        __builtin_cpu_init();  // in case this runs from another static initializer
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}

/// What BlendEight needs of the colour and tint, made once per span.
struct BlendColour {
    __m256i colour;  // the colour's channels in 16-bit lanes, as each half of a pixel pair
    __m256i tint;    // the tint's alpha (0..255) in each 32-bit lane
};

__attribute__((target("avx2"))) inline BlendColour MakeBlendColour(std::uint32_t rgb,
                                                                   std::uint32_t tintAlpha) {
    return {_mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(rgb)), _mm256_setzero_si256()),
            _mm256_set1_epi32(static_cast<int>(tintAlpha))};
}

/// Blends the colour over the eight pixels at `d`, each at its alpha in `alpha` (0..255, one
/// per 32-bit lane) times the tint's, rounded as Mul255, then mapped to 0..256 and blended as
/// BlendSpan does; pixels whose alpha comes out 0 are left as they are. Written opaque. The
/// SSE2 loop of BlendMaskSpan takes the same steps on four pixels: the instruction set is fixed
/// per function where it is defined, so one body cannot be compiled for both widths.
__attribute__((target("avx2"))) inline void BlendEight(std::uint32_t* d, __m256i alpha,
                                                       const BlendColour& c) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i full = _mm256_set1_epi16(256);
    __m256i x = _mm256_add_epi32(_mm256_mullo_epi16(alpha, c.tint), _mm256_set1_epi32(128));
    x = _mm256_srli_epi32(_mm256_add_epi32(x, _mm256_srli_epi32(x, 8)), 8);
    const __m256i skip = _mm256_cmpeq_epi32(x, zero);
    x = _mm256_add_epi32(x, _mm256_srli_epi32(x, 7));
    // Each pixel's weight spread over its four 16-bit channels; the unpacking and packing work
    // within each 128-bit half, so pixel order is kept.
    const __m256i packed = _mm256_packs_epi32(x, x);
    const __m256i pairs = _mm256_unpacklo_epi16(packed, packed);
    const __m256i aLo = _mm256_unpacklo_epi32(pairs, pairs);
    const __m256i aHi = _mm256_unpackhi_epi32(pairs, pairs);
    auto* p = reinterpret_cast<__m256i*>(d);
    const __m256i v = _mm256_loadu_si256(p);
    const __m256i lo = _mm256_srli_epi16(
        _mm256_add_epi16(
            _mm256_mullo_epi16(_mm256_unpacklo_epi8(v, zero), _mm256_sub_epi16(full, aLo)),
            _mm256_mullo_epi16(c.colour, aLo)),
        8);
    const __m256i hi = _mm256_srli_epi16(
        _mm256_add_epi16(
            _mm256_mullo_epi16(_mm256_unpackhi_epi8(v, zero), _mm256_sub_epi16(full, aHi)),
            _mm256_mullo_epi16(c.colour, aHi)),
        8);
    const __m256i blended = _mm256_or_si256(_mm256_packus_epi16(lo, hi),
                                            _mm256_set1_epi32(static_cast<int>(0xFF000000U)));
    _mm256_storeu_si256(p, _mm256_blendv_epi8(blended, v, skip));
}

}  // namespace quendle::engine::render::pixel_spans::avx2

#endif

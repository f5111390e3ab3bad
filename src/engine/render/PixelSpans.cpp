/*
 * Fills and blends runs of 32-bit pixels with a single colour, always leaving the pixels it writes
 * opaque. The blend weight is either one alpha for the whole run or, with a mask, the top byte of
 * each source pixel scaled by a tint. Both blends go through up to three stages: eight pixels at a
 * time with AVX2, four with SSE2, then one by one. The stages share the index i, each going on
 * where the last stopped, so a change to the arithmetic must be made in all of them.
 */
#include "engine/render/PixelSpans.h"

#include <algorithm>
#include <cwchar>

#include "engine/render/PixelSpansAvx2.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(QUENDLE_PIXEL_SPANS_HAVE_AVX2)
#define QUENDLE_PIXEL_SPANS_AVX2 1
#endif

namespace quendle::engine::render::pixel_spans {

namespace {

constexpr std::uint32_t Opaque = 0xFF000000U;

#if defined(QUENDLE_PIXEL_SPANS_AVX2)
// The AVX2 twins of the SSE2 loops below, the same steps on eight pixels; the unpacking and
// packing work within each 128-bit half, so pixel order is kept. Each returns how many pixels
// it did (a multiple of eight). Written twice on purpose: the instruction set is fixed per
// function where it is defined, so one body cannot be compiled for both widths.
__attribute__((target("avx2"))) int BlendSpanAvx2(std::uint32_t* d, int count, std::uint32_t rgb,
                                                  std::uint32_t a) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i colour = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(rgb)), zero);
    // The colour's share is the same for every pixel, so it is computed once. Weights reach 256,
    // and 255 * 256 = 65280 still fits an unsigned 16-bit lane.
    const __m256i weighted = _mm256_mullo_epi16(colour, _mm256_set1_epi16(static_cast<short>(a)));
    const __m256i keep = _mm256_set1_epi16(static_cast<short>(256U - a));
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(Opaque));
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        auto* p = reinterpret_cast<__m256i*>(d + i);
        const __m256i v = _mm256_loadu_si256(p);
        const __m256i lo = _mm256_srli_epi16(
            _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(v, zero), keep), weighted), 8);
        const __m256i hi = _mm256_srli_epi16(
            _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(v, zero), keep), weighted), 8);
        // The blended top byte is meaningless here; the OR sets it to 255.
        _mm256_storeu_si256(p, _mm256_or_si256(_mm256_packus_epi16(lo, hi), opaque));
    }
    return i;
}

__attribute__((target("avx2"))) int BlendMaskSpanAvx2(std::uint32_t* d, const std::uint32_t* s,
                                                      int count, std::uint32_t rgb,
                                                      std::uint32_t tintAlpha) {
    const avx2::BlendColour colour = avx2::MakeBlendColour(rgb, tintAlpha);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i mask =
            _mm256_srli_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i)), 24);
        // Eight pixels with an empty mask are passed over without touching the destination.
        if (_mm256_testz_si256(mask, mask) == 0) {
            avx2::BlendEight(d + i, mask, colour);
        }
    }
    return i;
}
#endif

}  // namespace

void FillSpan(std::uint32_t* d, int count, std::uint32_t rgb) {
    // A negative count would become a huge size in the conversion below.
    if (count <= 0) {
        return;
    }
    // wchar_t is 32 bits wide on Linux but 16 on Windows, where the plain fill is used.
    if constexpr (sizeof(wchar_t) == sizeof(std::uint32_t)) {
        // The C library's wide fill is tuned for the processor it runs on.
        std::wmemset(reinterpret_cast<wchar_t*>(d), static_cast<wchar_t>(Opaque | rgb),
                     static_cast<std::size_t>(count));
    } else {
        std::fill(d, d + count, Opaque | rgb);
    }
}

void BlendSpan(std::uint32_t* d, int count, std::uint32_t rgb, std::uint32_t alpha) {
    // Maps 0..255 to 0..256 so that a shift by 8 can replace a division by 255: 0 stays 0, 127
    // stays 127, 128 becomes 129 and 255 becomes 256, which leaves nothing of the old pixel.
    // Blending 200 over 100 at alpha 128 gives (100 * 127 + 200 * 129) >> 8 = 150.
    const std::uint32_t a = alpha + (alpha >> 7U);
    const std::uint32_t inv = 256U - a;
    int i = 0;
#if defined(QUENDLE_PIXEL_SPANS_AVX2)
    // Under eight pixels the wide loop would do nothing, so the processor check is skipped too.
    if (count >= 8 && avx2::Available()) {
        i = BlendSpanAvx2(d, count, rgb, a);
    }
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i colour = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(rgb)), zero);
    const __m128i weighted = _mm_mullo_epi16(colour, _mm_set1_epi16(static_cast<short>(a)));
    const __m128i keep = _mm_set1_epi16(static_cast<short>(inv));
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(Opaque));
    for (; i + 4 <= count; i += 4) {
        auto* p = reinterpret_cast<__m128i*>(d + i);
        const __m128i v = _mm_loadu_si128(p);
        const __m128i lo = _mm_srli_epi16(
            _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(v, zero), keep), weighted), 8);
        const __m128i hi = _mm_srli_epi16(
            _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(v, zero), keep), weighted), 8);
        _mm_storeu_si128(p, _mm_or_si128(_mm_packus_epi16(lo, hi), opaque));
    }
#endif
    const std::uint32_t crb = (rgb & 0xFF00FFU) * a;
    const std::uint32_t cg = (rgb & 0x00FF00U) * a;
    for (; i < count; ++i) {
        const std::uint32_t p = d[i];
        // Red and blue are blended in one multiplication. The two weights add up to 256, so blue's
        // sum is at most 65280 and cannot carry into red; the mask then removes the fraction bits
        // that red shifts down.
        const std::uint32_t rb = (((p & 0xFF00FFU) * inv + crb) >> 8U) & 0xFF00FFU;
        const std::uint32_t g = (((p & 0x00FF00U) * inv + cg) >> 8U) & 0x00FF00U;
        d[i] = Opaque | rb | g;
    }
}

void BlendMaskSpan(std::uint32_t* d, const std::uint32_t* s, int count, std::uint32_t rgb,
                   std::uint32_t tintAlpha) {
    int i = 0;
#if defined(QUENDLE_PIXEL_SPANS_AVX2)
    if (count >= 8 && avx2::Available()) {
        i = BlendMaskSpanAvx2(d, s, count, rgb, tintAlpha);
    }
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i colour = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(rgb)), zero);
    const __m128i tint = _mm_set1_epi32(static_cast<int>(tintAlpha));
    const __m128i half = _mm_set1_epi32(128);
    const __m128i full = _mm_set1_epi16(256);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(Opaque));
    for (; i + 4 <= count; i += 4) {
        const __m128i mask =
            _mm_srli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)), 24);
        // All 16 byte flags set means that all four mask values are zero.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(mask, zero)) == 0xFFFF) {
            continue;
        }
        // Mul255(mask, tint), then mapped to 0..256.
        __m128i x = _mm_add_epi32(_mm_mullo_epi16(mask, tint), half);
        // Divides by 255 with rounding, without a division: mask 128 and tint 255 give 32640 + 128
        // = 32768, then (32768 + 128) >> 8 = 128.
        x = _mm_srli_epi32(_mm_add_epi32(x, _mm_srli_epi32(x, 8)), 8);
        // Marks the pixels whose combined alpha rounds to zero, even where the mask itself is not
        // zero.
        const __m128i skip = _mm_cmpeq_epi32(x, zero);
        x = _mm_add_epi32(x, _mm_srli_epi32(x, 7));
        // Each pixel's weight spread over its four 16-bit channels.
        const __m128i packed = _mm_packs_epi32(x, x);
        // Weights w0 w1 w2 w3 become w0 w0 w1 w1 and so on, then four copies each, so that aLo
        // serves the first two pixels and aHi the last two.
        const __m128i pairs = _mm_unpacklo_epi16(packed, packed);
        const __m128i aLo = _mm_unpacklo_epi32(pairs, pairs);
        const __m128i aHi = _mm_unpackhi_epi32(pairs, pairs);
        auto* p = reinterpret_cast<__m128i*>(d + i);
        const __m128i v = _mm_loadu_si128(p);
        const __m128i lo = _mm_srli_epi16(
            _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(v, zero), _mm_sub_epi16(full, aLo)),
                          _mm_mullo_epi16(colour, aLo)),
            8);
        const __m128i hi = _mm_srli_epi16(
            _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(v, zero), _mm_sub_epi16(full, aHi)),
                          _mm_mullo_epi16(colour, aHi)),
            8);
        const __m128i blended = _mm_or_si128(_mm_packus_epi16(lo, hi), opaque);
        // Pixels of zero weight keep their old value exactly, top byte included, as in the scalar
        // loop below, which leaves them unwritten.
        _mm_storeu_si128(p, _mm_or_si128(_mm_and_si128(skip, v), _mm_andnot_si128(skip, blended)));
    }
#endif
    for (; i < count; ++i) {
        const std::uint32_t alpha = Mul255(s[i] >> 24U, tintAlpha);
        if (alpha == 255) {
            d[i] = Opaque | rgb;
        } else if (alpha != 0) {
            // A run of one pixel skips the vector loops and takes the scalar path of BlendSpan.
            BlendSpan(d + i, 1, rgb, alpha);
        }
    }
}

}  // namespace quendle::engine::render::pixel_spans

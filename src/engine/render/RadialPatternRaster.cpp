#include "engine/render/RadialPatternRaster.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

#include "engine/render/PixelSpans.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define QUENDLE_RADIAL_AVX2 1
#endif

namespace quendle::engine::render {

namespace {

constexpr float Turn = 2.0F * std::numbers::pi_v<float>;
constexpr int AngleShift = 16 - std::countr_zero(static_cast<unsigned>(RadialPattern::AngleSteps));
static_assert(std::has_single_bit(static_cast<unsigned>(RadialPattern::AngleSteps)));
// Mask pixels gathered before each blend of a row's span.
constexpr int Chunk = 64;
constexpr int LevelShift = std::countr_zero(static_cast<unsigned>(RadialPattern::AngleSteps));

// The mask of `n` table pixels: the angular table's entry at the pixel's turned angle times its
// radial alpha (Mul255), in the top byte. Returns how many it did; the rest is left to the
// caller's plain loop.
#if defined(QUENDLE_RADIAL_AVX2)
bool HasAvx2() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}

__attribute__((target("avx2"))) int MaskAvx2(const std::uint32_t* cells, int n,
                                             std::uint32_t offset, const std::uint8_t* tables,
                                             std::uint32_t* mask) {
    const __m256i turn = _mm256_set1_epi32(static_cast<int>(offset));
    const __m256i low16 = _mm256_set1_epi32(0xFFFF);
    const __m256i low8 = _mm256_set1_epi32(0xFF);
    const __m256i half = _mm256_set1_epi32(128);
    const auto* base = reinterpret_cast<const int*>(tables);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(cells + i));
        const __m256i angle = _mm256_srli_epi32(
            _mm256_and_si256(_mm256_add_epi32(_mm256_srli_epi32(v, 16), turn), low16), AngleShift);
        const __m256i level = _mm256_and_si256(_mm256_srli_epi32(v, 8), low8);
        const __m256i at = _mm256_add_epi32(_mm256_slli_epi32(level, LevelShift), angle);
        const __m256i angular = _mm256_and_si256(_mm256_i32gather_epi32(base, at, 1), low8);
        // Both factors are below 256, so the 16-bit product is exact.
        const __m256i x =
            _mm256_add_epi32(_mm256_mullo_epi16(angular, _mm256_and_si256(v, low8)), half);
        const __m256i alpha = _mm256_srli_epi32(_mm256_add_epi32(x, _mm256_srli_epi32(x, 8)), 8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(mask + i), _mm256_slli_epi32(alpha, 24));
    }
    return i;
}
#endif

}  // namespace

void RadialPatternRaster::Build(const RadialPattern& pattern, const Placement& placement) {
    _patternId = pattern.Id();
    _placement = placement;
    _spans.clear();
    _pixels.clear();
    ++_builds;
    const float radius = placement.radius;
    const geometry::Vector2 c = placement.centre;
    // The softness of the picture the pattern was designed as (one of its pixels, in output
    // pixels, as a bilinear filter spreads it), together with the pixel's own width.
    const float texel = 2.0F * radius / static_cast<float>(pattern.Resolution());
    const float blur = std::sqrt(2.0F * texel * texel + 1.0F);
    const float stepsPerRadian = static_cast<float>(RadialPattern::AngleSteps) / Turn;
    const PixelRect& b = placement.bounds;
    for (int y = b.y0; y < b.y1; ++y) {
        const float dy = static_cast<float>(y) + 0.5F - c.y;
        if (std::fabs(dy) >= radius) {
            continue;
        }
        const float half = std::sqrt(radius * radius - dy * dy);
        const int x0 = std::max(b.x0, static_cast<int>(std::floor(c.x - half)));
        const int x1 = std::min(b.x1, static_cast<int>(std::ceil(c.x + half)));
        if (x1 <= x0) {
            continue;
        }
        _spans.push_back(Span{y, x0, x1, _pixels.size()});
        for (int x = x0; x < x1; ++x) {
            const float dx = static_cast<float>(x) + 0.5F - c.x;
            const float distance = std::sqrt(dx * dx + dy * dy);
            const std::uint32_t fade = pattern.RadialAt(distance / radius);
            const auto angle =
                static_cast<std::uint32_t>(std::lround(
                    (std::atan2(dy, dx) + std::numbers::pi_v<float>) / Turn * 65536.0F)) &
                0xFFFFU;
            const auto level = static_cast<std::uint32_t>(
                pattern.LevelFor(distance > 0.0F ? blur / distance * stepsPerRadian
                                                 : static_cast<float>(RadialPattern::AngleSteps)));
            _pixels.push_back((angle << 16U) | (level << 8U) | fade);
        }
    }
}

bool RadialPatternRaster::Serves(const Placement& placement) const {
    constexpr float Tolerance = 1.0F / 256.0F;
    const PixelRect& a = placement.bounds;
    const PixelRect& b = _placement.bounds;
    return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1 &&
           std::fabs(placement.centre.x - _placement.centre.x) <= Tolerance &&
           std::fabs(placement.centre.y - _placement.centre.y) <= Tolerance &&
           std::fabs(placement.radius - _placement.radius) <= Tolerance;
}

void RadialPatternRaster::Draw(SDL_Surface& target, const RadialPattern& pattern,
                               const Placement& placement, float degrees,
                               SoftwareRaster::Rgba tint) {
    if (placement.bounds.IsEmpty() || placement.radius <= 0.0F || tint.a == 0) {
        return;
    }
    if (pattern.Id() != _patternId || !Serves(placement)) {
        Build(pattern, placement);
    }
    // A pixel at angle a shows the pattern at a - degrees.
    const float turns = -degrees / 360.0F;
    const auto offset =
        static_cast<std::uint32_t>(std::lround((turns - std::floor(turns)) * 65536.0F)) & 0xFFFFU;
    const std::uint32_t rgb =
        (std::uint32_t{tint.r} << 16U) | (std::uint32_t{tint.g} << 8U) | std::uint32_t{tint.b};
    const std::uint8_t* tables = pattern.AngularTables();
    auto* pixels = static_cast<std::uint8_t*>(target.pixels);
    std::uint32_t mask[Chunk];
    for (const Span& span : _spans) {
        auto* row = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(span.y) *
                                                                  target.pitch);
        const std::uint32_t* cell = _pixels.data() + span.first;
        for (int x = span.x0; x < span.x1; x += Chunk) {
            const int n = std::min(Chunk, span.x1 - x);
            int k = 0;
#if defined(QUENDLE_RADIAL_AVX2)
            if (n >= 8 && HasAvx2()) {
                k = MaskAvx2(cell, n, offset, tables, mask);
            }
#endif
            for (; k < n; ++k) {
                const std::uint32_t v = cell[k];
                const std::uint32_t index = ((v >> 16U) + offset) & 0xFFFFU;
                const std::uint32_t level = (v >> 8U) & 0xFFU;
                const std::uint32_t angular = tables[(level << LevelShift) + (index >> AngleShift)];
                mask[k] = pixel_spans::Mul255(angular, v & 0xFFU) << 24U;
            }
            pixel_spans::BlendMaskSpan(row + x, mask, n, rgb, tint.a);
            cell += n;
        }
    }
}

}  // namespace quendle::engine::render

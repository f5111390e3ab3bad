#include "engine/render/RadialPatternRaster.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

#include "engine/render/PixelSpans.h"
#include "engine/render/PixelSpansAvx2.h"

#if defined(QUENDLE_PIXEL_SPANS_HAVE_AVX2)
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

// A turn of `degrees` as the 65536ths of a turn to add to a pixel's angle: a pixel at angle a
// shows the pattern at a - degrees.
std::uint32_t OffsetFor(float degrees) {
    const float turns = -degrees / 360.0F;
    return static_cast<std::uint32_t>(std::lround((turns - std::floor(turns)) * 65536.0F)) &
           0xFFFFU;
}

// The alpha of one table pixel `v`: the angular table's entry at its turned angle times its
// radial alpha.
std::uint32_t AlphaOf(std::uint32_t v, std::uint32_t offset, const std::uint8_t* tables) {
    const std::uint32_t index = ((v >> 16U) + offset) & 0xFFFFU;
    const std::uint32_t level = (v >> 8U) & 0xFFU;
    return pixel_spans::Mul255(tables[(level << LevelShift) + (index >> AngleShift)], v & 0xFFU);
}

#if defined(QUENDLE_RADIAL_AVX2)
// Draws `runs` whole runs of a row: `d` is the first one's first pixel, `cells` its table
// pixels and `kinds` what each run is. A run inside a ray takes its radial alphas, one across an
// edge gathers its angular entries, and each is blended as PixelSpans blends a mask.
__attribute__((target("avx2"))) void DrawRunsAvx2(std::uint32_t* d, const std::uint32_t* cells,
                                                  const RadialPatternRaster::Kind* kinds, int runs,
                                                  std::uint32_t offset, const std::uint8_t* tables,
                                                  std::uint32_t rgb, std::uint32_t tintAlpha) {
    using Kind = RadialPatternRaster::Kind;
    constexpr int N = RadialPatternRaster::RunPixels;
    static_assert(N == 8, "a run is one AVX2 vector of pixels");
    const __m256i turn = _mm256_set1_epi32(static_cast<int>(offset));
    const __m256i low16 = _mm256_set1_epi32(0xFFFF);
    const __m256i low8 = _mm256_set1_epi32(0xFF);
    const __m256i half = _mm256_set1_epi32(128);
    const auto* base = reinterpret_cast<const int*>(tables);
    const pixel_spans::avx2::BlendColour colour =
        pixel_spans::avx2::MakeBlendColour(rgb, tintAlpha);
    for (int i = 0; i < runs; ++i) {
        const Kind kind = kinds[i];
        if (kind == Kind::Empty) {
            continue;
        }
        const __m256i v = _mm256_loadu_si256(
            reinterpret_cast<const __m256i*>(cells + static_cast<std::ptrdiff_t>(i) * N));
        __m256i alpha = _mm256_and_si256(v, low8);
        if (kind == Kind::Mixed) {
            const __m256i angle = _mm256_srli_epi32(
                _mm256_and_si256(_mm256_add_epi32(_mm256_srli_epi32(v, 16), turn), low16),
                AngleShift);
            const __m256i level = _mm256_and_si256(_mm256_srli_epi32(v, 8), low8);
            const __m256i at = _mm256_add_epi32(_mm256_slli_epi32(level, LevelShift), angle);
            const __m256i angular = _mm256_and_si256(_mm256_i32gather_epi32(base, at, 1), low8);
            // Both factors are below 256, so the 16-bit product is exact; Mul255 of the two.
            const __m256i x = _mm256_add_epi32(_mm256_mullo_epi16(angular, alpha), half);
            alpha = _mm256_srli_epi32(_mm256_add_epi32(x, _mm256_srli_epi32(x, 8)), 8);
        }
        pixel_spans::avx2::BlendEight(d + static_cast<std::ptrdiff_t>(i) * N, alpha, colour);
    }
}
#endif

// atan(t) for t in [0, 1], within 2e-8 (Abramowitz and Stegun 4.4.49): far finer than the
// 65536th of a turn the tables keep, and several times cheaper than atan2.
float AtanUnit(float t) {
    const float s = t * t;
    return t *
           (0.9999993329F +
            s * (-0.3332985605F +
                 s * (0.1994653599F +
                      s * (-0.1390853351F +
                           s * (0.0964200441F + s * (-0.0559098861F +
                                                     s * (0.0218612288F + s * -0.0040540580F)))))));
}

// The angle of (dx, dy) as a 65536th of a turn: (atan2(dy, dx) + pi) / 2 pi, rounded.
std::uint32_t TurnOf(float dx, float dy) {
    constexpr float Pi = std::numbers::pi_v<float>;
    const float ax = std::fabs(dx);
    const float ay = std::fabs(dy);
    const float big = std::max(ax, ay);
    float a = AtanUnit(big > 0.0F ? std::min(ax, ay) / big : 0.0F);
    a = ay > ax ? Pi * 0.5F - a : a;
    a = dx < 0.0F ? Pi - a : a;
    a = dy < 0.0F ? -a : a;
    return static_cast<std::uint32_t>((a + Pi) / Turn * 65536.0F + 0.5F) & 0xFFFFU;
}

}  // namespace

void RadialPatternRaster::Build(const RadialPattern& pattern, const Placement& placement) {
    _patternId = pattern.Id();
    _placement = placement;
    _spans.clear();
    _pixels.clear();
    _runs.clear();
    ++_builds;
    const float radius = placement.radius;
    const geometry::Vector2 c = placement.centre;
    // The softness of the picture the pattern was designed as (one of its pixels, in output
    // pixels, as a bilinear filter spreads it), together with the pixel's own width.
    const float texel = 2.0F * radius / static_cast<float>(pattern.Resolution());
    const float blur = std::sqrt(2.0F * texel * texel + 1.0F);
    const float stepsPerRadian = static_cast<float>(RadialPattern::AngleSteps) / Turn;
    // A pixel spans blur / distance radians, and reads the table LevelFor gives for that many
    // entries: table L (from 1 on) from 2^((L - 0.5) / 2) entries on, that is within these
    // squared distances of the centre.
    std::vector<float> within;
    for (int level = 1; level < pattern.Levels(); ++level) {
        const float reach =
            blur * stepsPerRadian / std::exp2((static_cast<float>(level) - 0.5F) * 0.5F);
        within.push_back(reach * reach);
    }
    // Along a row the distance changes little from pixel to pixel: the level is moved from the
    // last pixel's.
    std::uint32_t level = 0;
    const auto levelAt = [&](float squared) {
        while (level < within.size() && squared <= within[level]) {
            ++level;
        }
        while (level > 0 && squared > within[level - 1]) {
            --level;
        }
        return level;
    };
    const PixelRect& e = placement.extent;
    _firstRow = e.y0;
    _spans.resize(static_cast<std::size_t>(std::max(0, e.Height())));
    _pixels.reserve(static_cast<std::size_t>(
        std::min(3.1416F * radius * radius + 4.0F * radius,
                 static_cast<float>(std::max(0, e.Width())) * static_cast<float>(_spans.size()))));
    for (int y = e.y0; y < e.y1; ++y) {
        Span& span = _spans[static_cast<std::size_t>(y - e.y0)];
        span.first = _pixels.size();
        span.firstRun = _runs.size();
        const float dy = static_cast<float>(y) + 0.5F - c.y;
        if (std::fabs(dy) >= radius) {
            continue;
        }
        const float half = std::sqrt(radius * radius - dy * dy);
        span.x0 = std::max(e.x0, static_cast<int>(std::floor(c.x - half)));
        span.x1 = std::min(e.x1, static_cast<int>(std::ceil(c.x + half)));
        for (int x = span.x0; x < span.x1; ++x) {
            const float dx = static_cast<float>(x) + 0.5F - c.x;
            const float squared = dx * dx + dy * dy;
            const float distance = std::sqrt(squared);
            const std::uint32_t fade = pattern.RadialAt(distance / radius);
            _pixels.push_back((TurnOf(dx, dy) << 16U) | (levelAt(squared) << 8U) | fade);
        }
        for (int x = span.x0; x < span.x1; x += RunPixels) {
            const std::uint32_t* cell = _pixels.data() + span.first + (x - span.x0);
            const int n = std::min(RunPixels, span.x1 - x);
            // The angles relative to the first one, which the others are within half a turn of.
            const std::uint32_t start = cell[0] >> 16U;
            int lowest = 0;
            int highest = 0;
            Run run{0, 0, 255, 0, Fade::Some, 0};
            std::uint8_t radialMin = 255;
            std::uint8_t radialMax = 0;
            for (int k = 0; k < n; ++k) {
                const auto turned = static_cast<std::int16_t>((cell[k] >> 16U) - start);
                lowest = std::min<int>(lowest, turned);
                highest = std::max<int>(highest, turned);
                const auto level = static_cast<std::uint8_t>(cell[k] >> 8U);
                const auto fade = static_cast<std::uint8_t>(cell[k]);
                run.levelMin = std::min(run.levelMin, level);
                run.levelMax = std::max(run.levelMax, level);
                radialMin = std::min(radialMin, fade);
                radialMax = std::max(radialMax, fade);
            }
            run.fade = radialMax == 0 ? Fade::None : radialMin == 255 ? Fade::Full : Fade::Some;
            run.from = static_cast<std::uint16_t>(start + static_cast<std::uint32_t>(lowest));
            run.to = static_cast<std::uint16_t>(start + static_cast<std::uint32_t>(highest));
            _runs.push_back(run);
        }
    }
}

bool RadialPatternRaster::Serves(const Placement& placement) const {
    constexpr float Tolerance = 1.0F / 256.0F;
    return placement.extent == _placement.extent &&
           std::fabs(placement.centre.x - _placement.centre.x) <= Tolerance &&
           std::fabs(placement.centre.y - _placement.centre.y) <= Tolerance &&
           std::fabs(placement.radius - _placement.radius) <= Tolerance;
}

[[gnu::always_inline]] inline RadialPatternRaster::Kind RadialPatternRaster::KindOf(
    const Run& run, const RadialPattern& pattern, std::uint32_t offset) {
    // The pixels' turned angles lie from `first` to `last`, and so do their entries.
    const auto first = static_cast<int>(((run.from + offset) & 0xFFFFU) >> AngleShift);
    const auto last = static_cast<int>(((run.to + offset) & 0xFFFFU) >> AngleShift);
    RadialPattern::Coverage coverage = pattern.CoverageIn(run.levelMin, first, last);
    for (int level = run.levelMin + 1; level <= run.levelMax; ++level) {
        // Rare (a run where the tables change): the same coverage in each, or Partial.
        if (pattern.CoverageIn(level, first, last) != coverage) {
            coverage = RadialPattern::Coverage::Partial;
        }
    }
    // Written without branches: along a row the kinds change every few runs.
    const Kind inside = run.fade == Fade::Full ? Kind::Solid : Kind::Radial;
    const Kind lit = coverage == RadialPattern::Coverage::Full ? inside : Kind::Mixed;
    return coverage == RadialPattern::Coverage::None || run.fade == Fade::None ? Kind::Empty : lit;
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
    const std::uint32_t offset = OffsetFor(degrees);
    const std::uint32_t rgb =
        (std::uint32_t{tint.r} << 16U) | (std::uint32_t{tint.g} << 8U) | std::uint32_t{tint.b};
    const std::uint8_t* tables = pattern.AngularTables();
    auto* pixels = static_cast<std::uint8_t*>(target.pixels);
    std::uint32_t mask[Chunk];
    // Pixels [from, to) of a row, all of one kind; `cell` is the table of the first.
    const auto blend = [&](std::uint32_t* row, const std::uint32_t* cell, int from, int to,
                           Kind kind) {
        if (kind == Kind::Solid) {
            pixel_spans::BlendSpan(row + from, to - from, rgb, tint.a);
            return;
        }
        for (int x = from; x < to; x += Chunk) {
            const int n = std::min(Chunk, to - x);
            int k = 0;
            if (kind == Kind::Radial) {
                for (; k < n; ++k) {
                    mask[k] = cell[k] << 24U;
                }
            } else {
                for (; k < n; ++k) {
                    mask[k] = AlphaOf(cell[k], offset, tables) << 24U;
                }
            }
            pixel_spans::BlendMaskSpan(row + x, mask, n, rgb, tint.a);
            cell += n;
        }
    };
    std::uint64_t counts[4] = {};
#if defined(QUENDLE_RADIAL_AVX2)
    const bool avx2 = pixel_spans::avx2::Available();
#endif
    const PixelRect b = placement.bounds.Intersect(_placement.extent);
    for (int y = b.y0; y < b.y1; ++y) {
        const Span& span = _spans[static_cast<std::size_t>(y - _firstRow)];
        const int x0 = std::max(b.x0, span.x0);
        const int x1 = std::min(b.x1, span.x1);
        if (x1 <= x0) {
            continue;
        }
        auto* row = reinterpret_cast<std::uint32_t*>(pixels +
                                                     static_cast<std::ptrdiff_t>(y) * target.pitch);
        const auto cellAt = [&](int x) {
            return _pixels.data() + span.first + static_cast<std::size_t>(x - span.x0);
        };
        // The kinds of the row's runs first, then the runs drawn.
        const int firstRun = (x0 - span.x0) / RunPixels;
        const int runs = (x1 - span.x0 + RunPixels - 1) / RunPixels - firstRun;
        const Run* run = _runs.data() + span.firstRun + static_cast<std::size_t>(firstRun);
        _kinds.resize(std::max(_kinds.size(), static_cast<std::size_t>(runs)));
        for (int i = 0; i < runs; ++i) {
            const Kind kind = KindOf(run[i], pattern, offset);
            _kinds[static_cast<std::size_t>(i)] = kind;
            ++counts[static_cast<int>(kind)];
        }
#if defined(QUENDLE_RADIAL_AVX2)
        if (avx2) {
            // The whole runs in one pass; the parts of runs at either end as a mask.
            const int wholeFrom = (x0 - span.x0 + RunPixels - 1) / RunPixels;
            const int wholeTo = (x1 - span.x0) / RunPixels;
            const auto part = [&](int from, int to) {
                if (from >= to) {
                    return;
                }
                const Kind kind =
                    _kinds[static_cast<std::size_t>((from - span.x0) / RunPixels - firstRun)];
                if (kind != Kind::Empty) {
                    blend(row, cellAt(from), from, to, kind);
                }
            };
            if (wholeTo <= wholeFrom) {
                part(x0, std::min(x1, span.x0 + wholeFrom * RunPixels));
                if (wholeTo == wholeFrom) {
                    part(std::max(x0, span.x0 + wholeTo * RunPixels), x1);
                }
                continue;
            }
            part(x0, span.x0 + wholeFrom * RunPixels);
            const int start = span.x0 + wholeFrom * RunPixels;
            DrawRunsAvx2(row + start, cellAt(start), _kinds.data() + (wholeFrom - firstRun),
                         wholeTo - wholeFrom, offset, tables, rgb, tint.a);
            part(span.x0 + wholeTo * RunPixels, x1);
            continue;
        }
#endif
        const auto startOf = [&](int i) {
            return i == 0 ? x0 : span.x0 + (firstRun + i) * RunPixels;
        };
        for (int i = 0; i < runs;) {
            const Kind kind = _kinds[static_cast<std::size_t>(i)];
            int next = i + 1;
            while (next < runs && _kinds[static_cast<std::size_t>(next)] == kind) {
                ++next;
            }
            if (kind != Kind::Empty) {
                const int from = startOf(i);
                blend(row, cellAt(from), from, next == runs ? x1 : startOf(next), kind);
            }
            i = next;
        }
    }
    _lastRuns = {counts[static_cast<int>(Kind::Empty)], counts[static_cast<int>(Kind::Solid)],
                 counts[static_cast<int>(Kind::Radial)], counts[static_cast<int>(Kind::Mixed)]};
}

std::uint8_t RadialPatternRaster::AlphaAt(const RadialPattern& pattern, int x, int y,
                                          float degrees) const {
    if (pattern.Id() != _patternId || y < _firstRow ||
        y >= _firstRow + static_cast<int>(_spans.size())) {
        return 0;
    }
    const Span& span = _spans[static_cast<std::size_t>(y - _firstRow)];
    if (x < span.x0 || x >= span.x1) {
        return 0;
    }
    const std::uint32_t v = _pixels[span.first + static_cast<std::size_t>(x - span.x0)];
    return static_cast<std::uint8_t>(AlphaOf(v, OffsetFor(degrees), pattern.AngularTables()));
}

}  // namespace quendle::engine::render

/*
 * Writes rectangles and pictures straight into the 32-bit pixels of one target surface. The target
 * comes first and the clip second, because setting a target resets the clip; each drawing call
 * then cuts its rectangle to that clip and returns early when nothing is left or the alpha is
 * zero. Colours travel as packed 0x00RRGGBB with the alpha kept apart; runs of one colour or mask
 * go to the span functions, the rest to single-pixel writes. Sample positions are measured from
 * the uncut geometry, so clipping hides pixels without shifting the picture. No surface is locked
 * here, so the pixels must already be accessible.
 */
#include "engine/render/SoftwareRaster.h"

#include <algorithm>
#include <cmath>

#include "engine/render/PixelSpans.h"

namespace quendle::engine::render {

namespace {

using pixel_spans::BlendMaskSpan;
using pixel_spans::BlendSpan;
using pixel_spans::FillSpan;
using pixel_spans::Mul255;

// Rows are found by byte offset, since the pitch counts bytes and may include padding beyond the
// width times four.
const std::uint32_t* SourceRow(const SDL_Surface& s, int y) {
    return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s.pixels) +
                                                  static_cast<std::ptrdiff_t>(y) * s.pitch);
}

}  // namespace

void SoftwareRaster::SetTarget(SDL_Surface* target) {
    _target = target;
    // All three rectangles start as the whole surface, so a clip set for an earlier target does
    // not carry over.
    _bounds = target != nullptr ? PixelRect{0, 0, target->w, target->h} : PixelRect{};
    _clip = _bounds;
    _unlimited = _bounds;
}

// Each call starts again from the target's bounds, so clips replace one another and do not
// accumulate. _clip always lies inside _unlimited; BlitTransformed relies on this when it measures
// the clipped columns from the unlimited start.
void SoftwareRaster::SetClip(const PixelRect* clip, const PixelRect* limit) {
    _unlimited = clip != nullptr ? clip->Intersect(_bounds) : _bounds;
    _clip = limit != nullptr ? _unlimited.Intersect(*limit) : _unlimited;
}

void SoftwareRaster::Fill(PixelRect rect, Rgba color) {
    const PixelRect r = Clipped(rect);
    if (r.IsEmpty() || color.a == 0) {
        return;
    }
    // The alpha is left out of the packed value because the span functions take it separately or,
    // for the opaque fill, do not need it.
    const std::uint32_t rgb =
        (std::uint32_t{color.r} << 16U) | (std::uint32_t{color.g} << 8U) | std::uint32_t{color.b};
    // An opaque colour needs no read of the old pixels, so it takes the plain fill.
    if (color.a == 255) {
        for (int y = r.y0; y < r.y1; ++y) {
            FillSpan(Row(y) + r.x0, r.x1 - r.x0, rgb);
        }
        return;
    }
    for (int y = r.y0; y < r.y1; ++y) {
        BlendSpan(Row(y) + r.x0, r.x1 - r.x0, rgb, color.a);
    }
}

// The scale comes from the full target and sourceRect, never from the clipped rectangle. Only the
// size of sourceRect is checked, so the caller must keep it inside the source surface.
void SoftwareRaster::Blit(const SDL_Surface& source, const SDL_Rect& sourceRect, PixelRect target,
                          Rgba tint, bool maskOnly, const PixelRect* exclude) {
    const PixelRect r = Clipped(target);
    if (r.IsEmpty() || tint.a == 0 || sourceRect.w <= 0 || sourceRect.h <= 0) {
        return;
    }
    // The divisions below need non-zero sizes; a non-empty clipped rectangle already implies a
    // target with positive width and height.
    const int tw = target.Width();
    const int th = target.Height();
    const bool sameWidth = tw == sourceRect.w;
    // 16.16 fixed-point steps through the source, sampling pixel centres.
    const std::int64_t stepX = (std::int64_t{sourceRect.w} << 16) / tw;
    // Three source rows over six target rows give a step of 32768, half a row. With the half step
    // added, the sample places are 16384, 49152, 81920 and so on, which shift down to rows 0, 0,
    // 1, 1, 2, 2.
    const std::int64_t stepY = (std::int64_t{sourceRect.h} << 16) / th;
    const std::uint32_t tintRgb =
        (std::uint32_t{tint.r} << 16U) | (std::uint32_t{tint.g} << 8U) | std::uint32_t{tint.b};
    // Handles one source pixel: its alpha is scaled by the tint's, and its colour is either
    // multiplied by the tint or replaced by it. An opaque result is stored without reading the
    // destination, and one scaled down to zero leaves it untouched.
    const auto put = [&](std::uint32_t& d, std::uint32_t s) {
        std::uint32_t alpha = s >> 24U;
        if (alpha == 0) {
            return;
        }
        alpha = Mul255(alpha, tint.a);
        std::uint32_t rgb = tintRgb;
        if (!maskOnly) {
            rgb = (Mul255((s >> 16U) & 0xFFU, tint.r) << 16U) |
                  (Mul255((s >> 8U) & 0xFFU, tint.g) << 8U) | Mul255(s & 0xFFU, tint.b);
        }
        if (alpha == 255) {
            d = 0xFF000000U | rgb;
        } else if (alpha != 0) {
            BlendPixel(d, rgb, alpha);
        }
    };
    for (int y = r.y0; y < r.y1; ++y) {
        // The offset is taken from target.y0, not r.y0, so a blit cut off at the top starts at the
        // matching source row.
        const std::int64_t fy = (static_cast<std::int64_t>(y - target.y0) * stepY) + stepY / 2;
        const int sy = sourceRect.y + std::min(sourceRect.h - 1, static_cast<int>(fy >> 16));
        const std::uint32_t* src = SourceRow(source, sy);
        std::uint32_t* row = Row(y);
        // The span [x0, x1) of this row, less the excluded part, as up to two pieces.
        int spans[2][2] = {{r.x0, r.x1}, {0, 0}};
        // For a row of [10, 50) and an exclusion of [20, 30) the pieces are [10, 20) and [30, 50).
        // An exclusion reaching past either end leaves an empty or reversed piece, which the loop
        // below skips, as it does the unused {0, 0}.
        if (exclude != nullptr && y >= exclude->y0 && y < exclude->y1 && exclude->x0 < r.x1 &&
            exclude->x1 > r.x0) {
            spans[0][1] = std::max(r.x0, exclude->x0);
            spans[1][0] = std::min(r.x1, exclude->x1);
            spans[1][1] = r.x1;
        }
        for (const auto& span : spans) {
            if (span[1] <= span[0]) {
                continue;
            }
            // Equal widths let source pixels be read in sequence. The height may still be
            // stretched, because the source row was already chosen for this y.
            if (sameWidth && maskOnly) {
                BlendMaskSpan(row + span[0], src + sourceRect.x + (span[0] - target.x0),
                              span[1] - span[0], tintRgb, tint.a);
            } else if (sameWidth) {
                const std::uint32_t* s = src + sourceRect.x + (span[0] - target.x0);
                for (int x = span[0]; x < span[1]; ++x) {
                    put(row[x], *s++);
                }
            } else if (sourceRect.w == 1 && maskOnly) {
                // A one-pixel column stretched along the row: one alpha for the whole span.
                const std::uint32_t alpha = Mul255(src[sourceRect.x] >> 24U, tint.a);
                if (alpha == 255) {
                    FillSpan(row + span[0], span[1] - span[0], tintRgb);
                } else if (alpha != 0) {
                    BlendSpan(row + span[0], span[1] - span[0], tintRgb, alpha);
                }
            } else if (maskOnly) {
                // Nearest-pixel stretch: the row's samples gathered, then blended together.
                std::int64_t fx =
                    (static_cast<std::int64_t>(span[0] - target.x0) * stepX) + stepX / 2;
                // A fixed stack buffer avoids allocating per row: a span of 150 pixels goes out as
                // 64, 64 and 22. fx runs on across the batches, so their seams do not show.
                std::uint32_t samples[64];
                for (int x = span[0]; x < span[1];) {
                    const int n = std::min(64, span[1] - x);
                    for (int k = 0; k < n; ++k, fx += stepX) {
                        samples[k] = src[sourceRect.x +
                                         std::min(sourceRect.w - 1, static_cast<int>(fx >> 16))];
                    }
                    BlendMaskSpan(row + x, samples, n, tintRgb, tint.a);
                    x += n;
                }
            } else {
                // The start depends on the distance from target.x0, so the piece right of an
                // exclusion samples the same texels as an uninterrupted row would.
                std::int64_t fx =
                    (static_cast<std::int64_t>(span[0] - target.x0) * stepX) + stepX / 2;
                for (int x = span[0]; x < span[1]; ++x, fx += stepX) {
                    put(row[x],
                        src[sourceRect.x + std::min(sourceRect.w - 1, static_cast<int>(fx >> 16))]);
                }
            }
        }
    }
}

namespace {

/// The range of k >= 0 (k < count) for which `start + k * step` lies in (lo, hi), widened by one
/// step on each side so that rounding never drops a pixel; [first, last) is returned in `range`.
void NarrowSpan(float start, float step, float lo, float hi, int count, int range[2]) {
    // With no step the coordinate is the same along the whole row, so the range is either kept as
    // it is or emptied. This also avoids the division by zero below.
    if (step == 0.0F) {
        if (start <= lo || start >= hi) {
            range[1] = range[0];
        }
        return;
    }
    float k0 = (lo - start) / step;
    float k1 = (hi - start) / step;
    // A negative step meets the upper bound first, so the two crossings are put in ascending
    // order.
    if (k0 > k1) {
        std::swap(k0, k1);
    }
    // With start -3, step 0.5 and bounds (-1, 5) the crossings are 4 and 16, giving [3, 18), while
    // the values strictly inside are 5 to 15.
    const float first = std::floor(k0) - 1.0F;
    const float last = std::ceil(k1) + 2.0F;
    // The range is only ever tightened, so successive calls intersect. Comparing as floats before
    // casting matters: a tiny step can put a crossing far outside what an int holds.
    if (first > static_cast<float>(range[0])) {
        range[0] = first >= static_cast<float>(count) ? count : static_cast<int>(first);
    }
    if (last < static_cast<float>(range[1])) {
        range[1] = last <= 0.0F ? 0 : static_cast<int>(last);
    }
}

}  // namespace

// Each pixel takes the cheapest of three routes: fixed-point alpha filtering inside the picture,
// float alpha filtering where the visible texels share a colour, or full filtering of
// premultiplied colour. A pixel the first route cannot settle falls through to the others.
void SoftwareRaster::BlitTransformed(const SDL_Surface& source,
                                     const geometry::Affine2D& pixelToSource,
                                     geometry::Vector2 pixelsPerTexel, PixelRect bounds, Rgba tint,
                                     bool maskOnly) {
    const PixelRect r = Clipped(bounds);
    if (r.IsEmpty() || tint.a == 0 || source.w <= 0 || source.h <= 0) {
        return;
    }
    const int sw = source.w;
    const int sh = source.h;
    const float fw = static_cast<float>(sw);
    const float fh = static_cast<float>(sh);
    // A texel premultiplied.
    const auto texel = [](std::uint32_t s, float out[4]) {
        // Weighting colour by alpha keeps clear texels from darkening their neighbours. Opaque red
        // halfway to clear black filters to red 127.5 at alpha 0.5, and dividing by the alpha
        // later restores 255.
        const float a = static_cast<float>(s >> 24U) / 255.0F;
        out[3] = a;
        out[0] = static_cast<float>((s >> 16U) & 0xFFU) * a;
        out[1] = static_cast<float>((s >> 8U) & 0xFFU) * a;
        out[2] = static_cast<float>(s & 0xFFU) * a;
    };
    const float tr = static_cast<float>(tint.r) / 255.0F;
    const float tg = static_cast<float>(tint.g) / 255.0F;
    const float tb = static_cast<float>(tint.b) / 255.0F;
    const float ta = static_cast<float>(tint.a) / 255.0F;
    const std::uint32_t tintRgb =
        (std::uint32_t{tint.r} << 16U) | (std::uint32_t{tint.g} << 8U) | std::uint32_t{tint.b};
    // The colour drawn for a source colour (without alpha); the last one is remembered, since
    // generated pictures are mostly one colour with varying alpha.
    std::uint32_t lastSource = 0xFFFFFFFFU;
    // The callers pass colours masked to 24 bits, so the initial lastSource can never match and
    // the first lookup always computes its result.
    std::uint32_t lastRgb = tintRgb;
    const auto tinted = [&](std::uint32_t s) {
        if (maskOnly) {
            return tintRgb;
        }
        if (s != lastSource) {
            lastSource = s;
            lastRgb = (Mul255((s >> 16U) & 0xFFU, tint.r) << 16U) |
                      (Mul255((s >> 8U) & 0xFFU, tint.g) << 8U) | Mul255(s & 0xFFU, tint.b);
        }
        return lastRgb;
    };
    // Outside the picture by more than half an output pixel nothing is drawn.
    const float marginX = pixelsPerTexel.x > 0.0F ? 0.5F / pixelsPerTexel.x : fw;
    // Half an output pixel is expressed in source pixels: at two output pixels per texel it is
    // 0.25. A scale that is not positive falls back to the picture's size, which avoids dividing
    // by zero and leaves the inner region empty.
    const float marginY = pixelsPerTexel.y > 0.0F ? 0.5F / pixelsPerTexel.y : fh;
    const float stepX = pixelToSource.a;  // source step per output pixel along the row
    const float stepY = pixelToSource.b;
    // Each row is stepped from the same place whatever the limit, so that a part drawn under a
    // limit has exactly the pixels of the whole drawing: from the start of the bounds inside the
    // clip; the limit only narrows the range visited.
    const PixelRect reach = bounds.Intersect(_unlimited);
    const int origin = reach.x0;
    const int count = reach.x1 - reach.x0;
    // Columns are counted from origin, so these are the clipped ends in the same units as k.
    const int clipFirst = r.x0 - origin;
    const int clipLast = r.x1 - origin;
    // Away from the picture's outline (edge factor 1, all four texels inside the picture) the
    // sample place is stepped in 16.16 fixed point and only the alpha is filtered when the
    // texels share one colour; [lo, hi] bound that inner region for the sample place u = x - 0.5
    // (and v likewise).
    constexpr float One = 65536.0F;
    // The edge factor reaches 1 at a distance of margin from the outline, which is margin - 0.5 in
    // terms of u. Zero is the floor because a negative u would need a texel left of the picture.
    const auto innerLow = [](float margin) {
        return static_cast<std::int64_t>(std::ceil(std::max(0.0F, margin - 0.5F) * One));
    };
    // The cap keeps the neighbour at +1 inside the picture, as the fast route reads it without
    // clamping. For size 10 and margin 0.5 the limit is 589823, so the left texel is at most 8. A
    // size of 1 yields -1, and no pixel takes the fast route.
    const auto innerHigh = [](int size, float margin) {
        const float high = std::floor((static_cast<float>(size) - margin - 0.5F) * One);
        return std::min((std::int64_t{size - 1} << 16) - 1,
                        high < 0.0F ? std::int64_t{-1} : static_cast<std::int64_t>(high));
    };
    const std::int64_t uLow = innerLow(marginX);
    const std::int64_t uHigh = innerHigh(sw, marginX);
    const std::int64_t vLow = innerLow(marginY);
    const std::int64_t vHigh = innerHigh(sh, marginY);
    // Rounding costs at most half of 1/65536 texel per step, so over 1000 pixels it adds less than
    // 0.008 texel of drift.
    const auto fixedStepU = static_cast<std::int64_t>(std::lround(stepX * One));
    const auto fixedStepV = static_cast<std::int64_t>(std::lround(stepY * One));
    const auto* pixels = static_cast<const std::uint8_t*>(source.pixels);
    const std::ptrdiff_t pitch = source.pitch;
    const std::uint32_t tintAlpha = tint.a;
    for (int y = r.y0; y < r.y1; ++y) {
        const geometry::Vector2 start =
            pixelToSource.Apply({static_cast<float>(origin) + 0.5F, static_cast<float>(y) + 0.5F});
        // Only the part of the row that the turned picture can reach is visited.
        int span[2] = {0, count};
        // The first call keeps the columns within the picture horizontally and the second those
        // within it vertically; what remains satisfies both.
        NarrowSpan(start.x, stepX, -marginX, fw + marginX, count, span);
        NarrowSpan(start.y, stepY, -marginY, fh + marginY, count, span);
        std::uint32_t* row = Row(y) + origin;
        const float k0 = static_cast<float>(span[0]);
        // The place is computed for the first column of the narrowed range before the clip is
        // applied. Subtracting 0.5 puts texel centres on whole numbers, so the upper bits pick the
        // texel and the lower 16 bits give the weight.
        std::int64_t fu = std::llround((start.x + k0 * stepX - 0.5F) * One);
        std::int64_t fv = std::llround((start.y + k0 * stepY - 0.5F) * One);
        // Skipped columns are crossed in whole fixed steps, giving exactly the values the loop
        // would have reached. Computing the place afresh at clipFirst could round differently and
        // make a limited redraw differ from the whole drawing.
        if (clipFirst > span[0]) {
            fu += static_cast<std::int64_t>(clipFirst - span[0]) * fixedStepU;
            fv += static_cast<std::int64_t>(clipFirst - span[0]) * fixedStepV;
            span[0] = clipFirst;
        }
        span[1] = std::min(span[1], clipLast);
        for (int k = span[0]; k < span[1]; ++k, fu += fixedStepU, fv += fixedStepV) {
            if (fu >= uLow && fu <= uHigh && fv >= vLow && fv <= vHigh) {
                const auto tx = static_cast<std::ptrdiff_t>(fu >> 16);
                const auto* top =
                    reinterpret_cast<const std::uint32_t*>(pixels + (fv >> 16) * pitch) + tx;
                const auto* bottom =
                    reinterpret_cast<const std::uint32_t*>(pixels + ((fv >> 16) + 1) * pitch) + tx;
                const std::uint32_t s00 = top[0];
                const std::uint32_t s10 = top[1];
                const std::uint32_t s01 = bottom[0];
                const std::uint32_t s11 = bottom[1];
                // The combined value stays below this only if all four alpha bytes are zero.
                if ((s00 | s10 | s01 | s11) < 0x01000000U) {
                    continue;  // four clear texels
                }
                // XOR leaves a bit wherever two colours differ, and the mask ignores alpha. Clear
                // texels count here too, so a clear texel of another colour sends the pixel to the
                // float route.
                if ((((s00 ^ s10) | (s00 ^ s01) | (s00 ^ s11)) & 0xFFFFFFU) == 0) {
                    const auto wx = static_cast<std::int32_t>((fu >> 8) & 0xFF);
                    const auto wy = static_cast<std::int32_t>((fv >> 8) & 0xFF);
                    const auto a00 = static_cast<std::int32_t>(s00 >> 24U);
                    const auto a10 = static_cast<std::int32_t>(s10 >> 24U);
                    const auto a01 = static_cast<std::int32_t>(s01 >> 24U);
                    const auto a11 = static_cast<std::int32_t>(s11 >> 24U);
                    const std::int32_t upper = (a00 << 8) + (a10 - a00) * wx;  // alpha x 256
                    const std::int32_t lower = (a01 << 8) + (a11 - a01) * wx;
                    // The result runs from 0 to 65280, which is 255 x 256. At the maximum with a
                    // full tint, the next expression reaches 4286513408, which still fits 32
                    // unsigned bits and shifts down to 255.
                    const auto filtered =
                        static_cast<std::uint32_t>(((upper << 8) + (lower - upper) * wy) >> 8);
                    // filtered / 65280 is the alpha in 0..1; times the tint's alpha, in 0..255.
                    const std::uint32_t alpha = (filtered * tintAlpha * 257U + (1U << 23U)) >> 24U;
                    if (alpha != 0) {
                        BlendPixel(row[k], tinted(s00 & 0xFFFFFFU), alpha);
                    }
                    continue;
                }
            }
            // The place is recomputed from the row's start instead of accumulated, so it does not
            // depend on where the clipped span begins.
            const float fk = static_cast<float>(k);
            const geometry::Vector2 p{start.x + fk * stepX, start.y + fk * stepY};
            // How far inside the picture's outline the pixel centre is, in output pixels.
            const float inside = std::min(std::min(p.x, fw - p.x) * pixelsPerTexel.x,
                                          std::min(p.y, fh - p.y) * pixelsPerTexel.y);
            // A centre exactly on the outline gets 0.5, one half a pixel inside gets 1, and one
            // half a pixel outside gets 0.
            const float edge = std::clamp(inside + 0.5F, 0.0F, 1.0F);
            if (edge <= 0.0F) {
                continue;
            }
            const float u = p.x - 0.5F;
            const float v = p.y - 0.5F;
            // These floats hide the fixed-point fu and fv for the rest of the body; the loop
            // header still advances the outer pair.
            const float fu = std::floor(u);
            const float fv = std::floor(v);
            const int x0 = static_cast<int>(fu);
            const int y0 = static_cast<int>(fv);
            const float wx = u - fu;
            const float wy = v - fv;
            // Beyond the border the edge texel is repeated, so fading is left to the edge factor
            // alone. At p.x = 0.2, u is -0.3 and x0 is -1, and both columns clamp to 0.
            const int cx0 = std::clamp(x0, 0, sw - 1);
            const int cx1 = std::clamp(x0 + 1, 0, sw - 1);
            const std::uint32_t* top = SourceRow(source, std::clamp(y0, 0, sh - 1));
            const std::uint32_t* bottom = SourceRow(source, std::clamp(y0 + 1, 0, sh - 1));
            const std::uint32_t s00 = top[cx0];
            const std::uint32_t s10 = top[cx1];
            const std::uint32_t s01 = bottom[cx0];
            const std::uint32_t s11 = bottom[cx1];
            if (((s00 | s10 | s01 | s11) >> 24U) == 0) {
                continue;  // four clear texels: nothing to draw
            }
            // When every texel that shows has one colour, only the alpha needs filtering.
            std::uint32_t colour = 0;
            bool oneColour = true;
            for (const std::uint32_t s : {s00, s10, s01, s11}) {
                if ((s >> 24U) == 0) {
                    continue;
                }
                // Zero can mean "none yet" because each stored colour has its top byte set, so
                // even black is non-zero.
                if (colour == 0) {
                    colour = s | 0xFF000000U;
                } else if ((s | 0xFF000000U) != colour) {
                    oneColour = false;
                }
            }
            if (oneColour) {
                const float a00 = static_cast<float>(s00 >> 24U);
                const float a10 = static_cast<float>(s10 >> 24U);
                const float a01 = static_cast<float>(s01 >> 24U);
                const float a11 = static_cast<float>(s11 >> 24U);
                const float at = a00 + (a10 - a00) * wx;
                const float ab = a01 + (a11 - a01) * wx;
                const float alpha = (at + (ab - at) * wy) * (ta * edge / 255.0F);
                // The cutoff is just over half a level of 255, so whatever passes it rounds to at
                // least 1.
                if (alpha <= 0.002F) {
                    continue;
                }
                BlendPixel(row[k], tinted(colour & 0xFFFFFFU),
                           static_cast<std::uint32_t>(std::min(alpha, 1.0F) * 255.0F + 0.5F));
                continue;
            }
            float c[4];
            float t00[4];
            float t10[4];
            float t01[4];
            float t11[4];
            texel(s00, t00);
            texel(s10, t10);
            texel(s01, t01);
            texel(s11, t11);
            // Alpha is filtered with the same weights as the premultiplied colours, which is what
            // makes the later division by it valid.
            for (int i = 0; i < 4; ++i) {
                const float upper = t00[i] + (t10[i] - t00[i]) * wx;
                const float lower = t01[i] + (t11[i] - t01[i]) * wx;
                c[i] = upper + (lower - upper) * wy;
            }
            const float alpha = c[3] * ta * edge;
            if (alpha <= 0.002F) {
                continue;
            }
            std::uint32_t rgb = tintRgb;
            if (!maskOnly) {
                // Undoes the premultiplication before tinting. The clamp keeps each channel within
                // eight bits, so rounding cannot spill into its neighbour when they are packed.
                const float inv = c[3] > 0.0F ? 1.0F / c[3] : 0.0F;
                const auto channel = [&](float premultiplied, float t) {
                    return static_cast<std::uint32_t>(
                        std::clamp(premultiplied * inv * t, 0.0F, 255.0F) + 0.5F);
                };
                rgb = (channel(c[0], tr) << 16U) | (channel(c[1], tg) << 8U) | channel(c[2], tb);
            }
            BlendPixel(row[k], rgb,
                       static_cast<std::uint32_t>(std::min(alpha, 1.0F) * 255.0F + 0.5F));
        }
    }
}

}  // namespace quendle::engine::render

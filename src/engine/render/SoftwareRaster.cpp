#include "engine/render/SoftwareRaster.h"

#include <algorithm>
#include <cmath>

namespace quendle::engine::render {

namespace {

std::uint32_t Mul255(std::uint32_t a, std::uint32_t b) {
    const std::uint32_t x = a * b + 128U;
    return (x + (x >> 8U)) >> 8U;
}

const std::uint32_t* SourceRow(const SDL_Surface& s, int y) {
    return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s.pixels) +
                                                  static_cast<std::ptrdiff_t>(y) * s.pitch);
}

}  // namespace

void SoftwareRaster::SetTarget(SDL_Surface* target) {
    _target = target;
    _bounds = target != nullptr ? PixelRect{0, 0, target->w, target->h} : PixelRect{};
    _clip = _bounds;
}

void SoftwareRaster::SetClip(const PixelRect* clip) {
    _clip = clip != nullptr ? clip->Intersect(_bounds) : _bounds;
}

void SoftwareRaster::Fill(PixelRect rect, Rgba color) {
    const PixelRect r = Clipped(rect);
    if (r.IsEmpty() || color.a == 0) {
        return;
    }
    const std::uint32_t rgb =
        (std::uint32_t{color.r} << 16U) | (std::uint32_t{color.g} << 8U) | std::uint32_t{color.b};
    if (color.a == 255) {
        for (int y = r.y0; y < r.y1; ++y) {
            std::fill(Row(y) + r.x0, Row(y) + r.x1, 0xFF000000U | rgb);
        }
        return;
    }
    for (int y = r.y0; y < r.y1; ++y) {
        std::uint32_t* row = Row(y);
        for (int x = r.x0; x < r.x1; ++x) {
            BlendPixel(row[x], rgb, color.a);
        }
    }
}

void SoftwareRaster::Blit(const SDL_Surface& source, const SDL_Rect& sourceRect, PixelRect target,
                          Rgba tint, bool maskOnly, const PixelRect* exclude) {
    const PixelRect r = Clipped(target);
    if (r.IsEmpty() || tint.a == 0 || sourceRect.w <= 0 || sourceRect.h <= 0) {
        return;
    }
    const int tw = target.Width();
    const int th = target.Height();
    const bool sameWidth = tw == sourceRect.w;
    // 16.16 fixed-point steps through the source, sampling pixel centres.
    const std::int64_t stepX = (std::int64_t{sourceRect.w} << 16) / tw;
    const std::int64_t stepY = (std::int64_t{sourceRect.h} << 16) / th;
    const std::uint32_t tintRgb =
        (std::uint32_t{tint.r} << 16U) | (std::uint32_t{tint.g} << 8U) | std::uint32_t{tint.b};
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
        const std::int64_t fy = (static_cast<std::int64_t>(y - target.y0) * stepY) + stepY / 2;
        const int sy = sourceRect.y + std::min(sourceRect.h - 1, static_cast<int>(fy >> 16));
        const std::uint32_t* src = SourceRow(source, sy);
        std::uint32_t* row = Row(y);
        // The span [x0, x1) of this row, less the excluded part, as up to two pieces.
        int spans[2][2] = {{r.x0, r.x1}, {0, 0}};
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
            if (sameWidth) {
                const std::uint32_t* s = src + sourceRect.x + (span[0] - target.x0);
                for (int x = span[0]; x < span[1]; ++x) {
                    put(row[x], *s++);
                }
            } else if (sourceRect.w == 1 && maskOnly) {
                // A one-pixel column stretched along the row: one alpha for the whole span.
                const std::uint32_t s = src[sourceRect.x];
                for (int x = span[0]; x < span[1]; ++x) {
                    put(row[x], s);
                }
            } else {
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
    // Texel (x, y) clamped to the picture.
    const auto raw = [&](int x, int y) {
        return SourceRow(source, std::clamp(y, 0, sh - 1))[std::clamp(x, 0, sw - 1)];
    };
    // A texel premultiplied.
    const auto texel = [](std::uint32_t s, float out[4]) {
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
    for (int y = r.y0; y < r.y1; ++y) {
        std::uint32_t* row = Row(y);
        for (int x = r.x0; x < r.x1; ++x) {
            const geometry::Vector2 p =
                pixelToSource.Apply({static_cast<float>(x) + 0.5F, static_cast<float>(y) + 0.5F});
            // How far inside the picture's outline the pixel centre is, in output pixels.
            const float inside =
                std::min(std::min(p.x, static_cast<float>(sw) - p.x) * pixelsPerTexel.x,
                         std::min(p.y, static_cast<float>(sh) - p.y) * pixelsPerTexel.y);
            const float edge = std::clamp(inside + 0.5F, 0.0F, 1.0F);
            if (edge <= 0.0F) {
                continue;
            }
            const float u = p.x - 0.5F;
            const float v = p.y - 0.5F;
            const float fu = std::floor(u);
            const float fv = std::floor(v);
            const int x0 = static_cast<int>(fu);
            const int y0 = static_cast<int>(fv);
            const float wx = u - fu;
            const float wy = v - fv;
            const std::uint32_t s00 = raw(x0, y0);
            const std::uint32_t s10 = raw(x0 + 1, y0);
            const std::uint32_t s01 = raw(x0, y0 + 1);
            const std::uint32_t s11 = raw(x0 + 1, y0 + 1);
            if (((s00 | s10 | s01 | s11) >> 24U) == 0) {
                continue;  // four clear texels: nothing to draw
            }
            float c[4];
            if (s00 == s10 && s00 == s01 && s00 == s11) {
                // Inside a flat area the interpolation gives the texel itself, exactly.
                texel(s00, c);
            } else {
                float t00[4];
                float t10[4];
                float t01[4];
                float t11[4];
                texel(s00, t00);
                texel(s10, t10);
                texel(s01, t01);
                texel(s11, t11);
                for (int i = 0; i < 4; ++i) {
                    const float top = t00[i] + (t10[i] - t00[i]) * wx;
                    const float bottom = t01[i] + (t11[i] - t01[i]) * wx;
                    c[i] = top + (bottom - top) * wy;
                }
            }
            const float alpha = c[3] * ta * edge;
            if (alpha <= 0.002F) {
                continue;
            }
            std::uint32_t rgb = 0;
            if (maskOnly) {
                rgb = (std::uint32_t{tint.r} << 16U) | (std::uint32_t{tint.g} << 8U) |
                      std::uint32_t{tint.b};
            } else {
                const float inv = c[3] > 0.0F ? 1.0F / c[3] : 0.0F;
                const auto channel = [&](float premultiplied, float t) {
                    return static_cast<std::uint32_t>(
                        std::clamp(premultiplied * inv * t, 0.0F, 255.0F) + 0.5F);
                };
                rgb = (channel(c[0], tr) << 16U) | (channel(c[1], tg) << 8U) | channel(c[2], tb);
            }
            BlendPixel(row[x], rgb,
                       static_cast<std::uint32_t>(std::min(alpha, 1.0F) * 255.0F + 0.5F));
        }
    }
}

}  // namespace quendle::engine::render

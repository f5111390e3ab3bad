/*
 * Draws small scenes and compares the resulting pixels with values worked out independently. The
 * raster tests own an SDL surface, make it the raster's target, draw, and read its memory back,
 * checking it against plain per-pixel references for blending and for turned pictures. The
 * renderer tests go through an offscreen renderer whose frame is begun before each test and read
 * back as a surface. The font tests compare the bytes of rendered text between fonts reached in
 * different ways, and check that unusable files raise an error naming them.
 */
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "engine/render/Bitmap.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShapeCache.h"
#include "engine/render/SoftwareRaster.h"
#include "support/Files.h"
#include "support/TempFolder.h"

namespace quendle::engine::render {
namespace {

using geometry::Affine2D;
using geometry::Rect;

// Signed channels of 0 to 255, so that the difference of two can be negative before its absolute
// value is taken.
struct Rgb {
    int r, g, b;
};

// Reads back the whole frame for each call, which suits a handful of probes. The caller must keep
// x and y inside the output, as nothing here checks them.
Rgb PixelAt(Renderer& renderer, int x, int y) {
    const SdlSurfacePtr pixels = renderer.ReadPixels();
    const auto* row = static_cast<const std::uint8_t*>(pixels->pixels) + y * pixels->pitch;
    const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[x];
    return {static_cast<int>((p >> 16U) & 0xFFU), static_cast<int>((p >> 8U) & 0xFFU),
            static_cast<int>(p & 0xFFU)};
}

TEST(SoftwareRaster, BlendsWithinOneStepOfTheExactResult) {
    // One column for each alpha from 0 to 255, so a single row holds the whole range.
    SdlSurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, 256, 1, 32, SDL_PIXELFORMAT_ARGB8888));
    SoftwareRaster raster;
    raster.SetTarget(target.get());
    int worst = 0;
    for (int background : {0, 37, 128, 255}) {
        for (int source : {0, 99, 200, 255}) {
            // An opaque fill resets the row; otherwise each source would be blended over the
            // result of the one before.
            raster.Fill({0, 0, 256, 1}, {static_cast<std::uint8_t>(background), 0, 0, 255});
            for (int a = 0; a < 256; ++a) {
                // Column `a` gets a fill one pixel wide at alpha `a`.
                raster.Fill({a, 0, a + 1, 1}, {static_cast<std::uint8_t>(source), 0, 0,
                                               static_cast<std::uint8_t>(a)});
            }
            const auto* px = static_cast<const std::uint32_t*>(target->pixels);
            for (int a = 0; a < 256; ++a) {
                // The 127 rounds to the nearest step. Source 200 over 37 at alpha 128 is (25600 +
                // 4699 + 127) / 255 = 119; the raster's division by 256 may land one step away
                // from such a value.
                const int expected = (source * a + background * (255 - a) + 127) / 255;
                // Only red is looked at, as the fills leave green and blue at 0.
                const int got = static_cast<int>((px[a] >> 16U) & 0xFFU);
                worst = std::max(worst, std::abs(expected - got));
            }
        }
    }
    EXPECT_LE(worst, 1);
}

// The rasteriser's blend rule for one pixel: each channel (d * (256 - a) + c * a) / 256, with
// the weight `a` in 0..256; the result opaque.
std::uint32_t BlendRule(std::uint32_t background, SoftwareRaster::Rgba colour, std::uint32_t a) {
    const std::uint32_t c[3] = {colour.r, colour.g, colour.b};
    std::uint32_t out = 0xFF000000U;
    for (int ch = 0; ch < 3; ++ch) {
        // Shifts of 16, 8 and 0, for red, green and blue in ARGB order.
        const auto shift = static_cast<std::uint32_t>(16 - 8 * ch);
        const std::uint32_t d = (background >> shift) & 0xFFU;
        // The two weights add up to 256, so the sum shifted down never exceeds 255 and cannot
        // spill into the next channel. A weight of 0 leaves the background and one of 256 gives
        // the colour exactly.
        out |= ((d * (256U - a) + c[ch] * a) >> 8U) << shift;
    }
    return out;
}

// Blended fills of every width from 1 to 40 over a patterned row (the eight- and four-pixel groups
// and the ends of rows): each pixel is the exact blend rule's result, and nothing outside is
// touched.
TEST(SoftwareRaster, BlendedFillsFollowTheBlendRuleAtEveryWidth) {
    // The widest fill covers columns 3 to 42, which leaves untouched pixels on both sides to
    // reveal a write past either end.
    constexpr int W = 48;
    SdlSurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, W, 1, 32, SDL_PIXELFORMAT_ARGB8888));
    auto* px = static_cast<std::uint32_t*>(target->pixels);
    // Each channel changes by its own step from column to column, so a pixel shifted sideways or
    // with its channels swapped does not match.
    const auto background = [](int x) {
        return 0xFF000000U | (static_cast<std::uint32_t>((x * 37) % 256) << 16U) |
               (static_cast<std::uint32_t>((x * 11 + 5) % 256) << 8U) |
               static_cast<std::uint32_t>((255 - x * 3) % 256);
    };
    SoftwareRaster raster;
    raster.SetTarget(target.get());
    const SoftwareRaster::Rgba colour{250, 20, 130, 77};
    // Stretches an alpha of 0..255 to a weight of 0..256, so that 255 becomes 256 and covers
    // fully. From 128 up it adds one; 77 stays 77.
    const std::uint32_t a = 77U + (77U >> 7U);
    int wrong = 0;
    for (int width = 1; width <= 40; ++width) {
        // The row is restored for each width, since the previous fill was blended into it.
        for (int x = 0; x < W; ++x) {
            px[x] = background(x);
        }
        raster.Fill({3, 0, 3 + width, 1}, colour);
        for (int x = 0; x < W; ++x) {
            std::uint32_t expected = background(x);
            if (x >= 3 && x < 3 + width) {
                expected = BlendRule(expected, colour, a);
            }
            // Pixels are counted rather than checked one by one, so a broken blend gives one
            // failure instead of hundreds.
            wrong += px[x] != expected ? 1 : 0;
        }
    }
    EXPECT_EQ(wrong, 0);
}

// A mask (white with varying alpha, long transparent runs as in a glyph's box) blitted 1:1, as a
// stretched one-pixel column and stretched to the nearest pixel, over a patterned background:
// every pixel is the per-pixel blend of the tint at mask alpha x tint alpha, pixels at alpha 0
// and inside the excluded rectangle untouched. Odd widths and offsets reach the ends of rows
// that do not fill whole groups of pixels.
TEST(SoftwareRaster, MaskBlitsBlendEachPixelAtItsOwnAlpha) {
    // 83 is ten groups of eight and three pixels over, so a full row ends in an incomplete group.
    constexpr int W = 83;
    constexpr int H = 9;
    SdlSurfacePtr mask(SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888));
    // A fixed seed gives the same mask in each run, so a failure can be repeated.
    std::uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1664525U + 1013904223U;
        // The low bits of such a generator repeat after short periods, so the lowest eight are
        // dropped before the remainders below are taken.
        return seed >> 8U;
    };
    for (int y = 0; y < H; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(mask->pixels) +
                                                     y * mask->pitch);
        for (int x = 0; x < W; ++x) {
            const std::uint32_t pick = next() % 4;
            // Columns go in blocks of nine, and every third block is wholly transparent: 0 to 8,
            // 27 to 35 and so on. Elsewhere about a quarter of the pixels are opaque and the
            // others take an alpha from the whole range, so transparent, opaque and mixed
            // stretches stand side by side.
            const std::uint32_t alpha = (x / 9) % 3 == 0 ? 0 : pick == 0 ? 255 : next() % 256;
            row[x] = (alpha << 24U) | 0xFFFFFFU;
        }
    }
    struct Case {
        const char* name;
        SDL_Rect source;
        PixelRect target;
    };
    // Column 41 falls in block 4, which is not a transparent one, so the stretched column has
    // something to draw. The last case enlarges by uneven factors, 37 to 101 across and 7 to 14
    // down.
    const Case cases[] = {
        {"one to one", {0, 0, W, H}, {3, 2, 3 + W, 2 + H}},
        {"one column stretched", {41, 0, 1, H}, {1, 0, 78, H}},
        {"nearest stretch", {5, 1, 37, 7}, {0, 1, 101, 15}},
    };
    const SoftwareRaster::Rgba tint{200, 90, 30, 180};
    // Lies inside all three targets, so each case has pixels that must be left out in the middle
    // of its rows.
    const PixelRect exclude{20, 4, 31, 6};
    const auto maskAlpha = [&](int sx, int sy) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(mask->pixels) + sy * mask->pitch);
        return row[sx] >> 24U;
    };
    // Varies with both x and y, so a row drawn at the wrong height shows as well as a shift
    // sideways.
    const auto background = [](int x, int y) {
        return 0xFF000000U | (static_cast<std::uint32_t>((x * 7 + y * 13) % 256) << 16U) |
               (static_cast<std::uint32_t>((x * 3) % 256) << 8U) |
               static_cast<std::uint32_t>((y * 29 + x) % 256);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SdlSurfacePtr target(
            SDL_CreateRGBSurfaceWithFormat(0, 110, 20, 32, SDL_PIXELFORMAT_ARGB8888));
        // Returns a reference into the target, so the same helper fills the background and reads
        // the result.
        auto pixel = [&](int x, int y) -> std::uint32_t& {
            return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target->pixels) +
                                                    y * target->pitch)[x];
        };
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 110; ++x) {
                pixel(x, y) = background(x, y);
            }
        }
        SoftwareRaster raster;
        raster.SetTarget(target.get());
        raster.Blit(*mask, c.source, c.target, tint, true, &exclude);
        const int tw = c.target.Width();
        const int th = c.target.Height();
        int wrong = 0;
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 110; ++x) {
                std::uint32_t expected = background(x, y);
                const bool inside =
                    x >= c.target.x0 && x < c.target.x1 && y >= c.target.y0 && y < c.target.y1;
                const bool excluded =
                    x >= exclude.x0 && x < exclude.x1 && y >= exclude.y0 && y < exclude.y1;
                if (inside && !excluded) {
                    // The source pixel whose centre the output pixel's centre maps to.
                    const int sx =
                        c.source.x + ((2 * (x - c.target.x0) + 1) * c.source.w) / (2 * tw);
                    const int sy =
                        c.source.y + ((2 * (y - c.target.y0) + 1) * c.source.h) / (2 * th);
                    // The product of two alphas, up to 255 * 255, is divided by 255 with rounding,
                    // using only shifts. A full mask under the tint's 180 gives 45900, which comes
                    // back as 180.
                    const std::uint32_t m = maskAlpha(sx, sy) * tint.a;
                    const std::uint32_t a255 = (m + 128U + ((m + 128U) >> 8U)) >> 8U;
                    if (a255 != 0) {
                        // The same step from alpha to weight as for fills: 180 becomes 181.
                        expected = BlendRule(expected, tint, a255 + (a255 >> 7U));
                    }
                }
                if (pixel(x, y) != expected) {
                    ++wrong;
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

// What a turned picture should put at output pixel (x, y): the premultiplied bilinear sample at
// the pixel centre's place in the picture, faded over the last output pixel at its outline,
// tinted and blended over `background`.
Rgb TurnedReference(const SDL_Surface& picture, const Affine2D& pixelToPicture, float scale, int x,
                    int y, Rgb background, SoftwareRaster::Rgba tint, bool maskOnly) {
    // The mapping goes from the output back to the picture and starts at the pixel's centre, hence
    // the halves.
    const geometry::Vector2 p =
        pixelToPicture.Apply({static_cast<float>(x) + 0.5F, static_cast<float>(y) + 0.5F});
    const float w = static_cast<float>(picture.w);
    const float h = static_cast<float>(picture.h);
    // The distance to the nearest side in picture pixels, negative outside, times the scale to
    // make it output pixels.
    const float inside = std::min(std::min(p.x, w - p.x), std::min(p.y, h - p.y)) * scale;
    // A ramp one output pixel wide and centred on the outline: half covered on the line itself,
    // 0.75 a quarter of a pixel inside.
    const float edge = std::clamp(inside + 0.5F, 0.0F, 1.0F);
    // Picture pixels have their centres at halves, so the shift makes whole numbers fall on
    // centres. A place of 3.2 becomes 2.7: pixel 2 weighs 0.3 and pixel 3 weighs 0.7.
    const float u = p.x - 0.5F;
    const float v = p.y - 0.5F;
    // Rounded down, not towards zero: near the left side u can be -0.3, which has to give -1 for
    // the weights to stay within 0 and 1.
    const int u0 = static_cast<int>(std::floor(u));
    const int v0 = static_cast<int>(std::floor(v));
    float sum[4] = {0, 0, 0, 0};  // premultiplied r, g, b and alpha
    for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 2; ++i) {
            // Beyond the outline the border pixels repeat, so the fade at the edge comes from
            // `edge` alone and is not applied twice.
            const int tx = std::clamp(u0 + i, 0, picture.w - 1);
            const int ty = std::clamp(v0 + j, 0, picture.h - 1);
            const std::uint32_t s = reinterpret_cast<const std::uint32_t*>(
                static_cast<const std::uint8_t*>(picture.pixels) + ty * picture.pitch)[tx];
            const float weight =
                (i == 1 ? u - static_cast<float>(u0) : 1.0F - (u - static_cast<float>(u0))) *
                (j == 1 ? v - static_cast<float>(v0) : 1.0F - (v - static_cast<float>(v0)));
            const float a = static_cast<float>(s >> 24U) / 255.0F;
            // Colours are weighted by their alpha, so the colour stored in a clear pixel does not
            // bleed into its neighbours.
            sum[0] += weight * a * static_cast<float>((s >> 16U) & 0xFFU);
            sum[1] += weight * a * static_cast<float>((s >> 8U) & 0xFFU);
            sum[2] += weight * a * static_cast<float>(s & 0xFFU);
            sum[3] += weight * a;
        }
    }
    // Sampled alpha, edge fade and tint alpha multiplied together, in 0 to 1.
    const float alpha = edge <= 0.0F ? 0.0F : sum[3] * edge * static_cast<float>(tint.a) / 255.0F;
    const auto channel = [&](int i, std::uint8_t t, int under) {
        // Dividing by the summed alpha undoes the weighting before the tint is applied. Where the
        // alpha is 0 there is no colour to recover, and the guard avoids dividing by zero. A mask
        // counts as white, so only its alpha matters.
        const float source = maskOnly ? 255.0F : (sum[3] > 0.0F ? sum[i] / sum[3] : 0.0F);
        const float colour = source * static_cast<float>(t) / 255.0F;
        return static_cast<int>(
            std::lround(colour * alpha + static_cast<float>(under) * (1.0F - alpha)));
    };
    return {channel(0, tint.r, background.r), channel(1, tint.g, background.g),
            channel(2, tint.b, background.b)};
}

TEST(SoftwareRaster, ATurnedPictureMatchesTheFilteredReferenceInsideTheClipAndNothingElse) {
    // One picture of a single colour with varying alpha (the fast case), one of many colours.
    const auto oneColour = Bitmap::Generate(12, 9, [](int x, int y) {
        // The remainder runs from 0 to 10, so the alpha takes eleven even steps from clear to
        // full.
        return Color::FromHex(0xC83228FF)
            .WithAlpha(static_cast<float>((x * 7 + y * 13) % 11) / 10.0F);
    });
    const auto manyColours = Bitmap::Generate(12, 9, [](int x, int y) {
        // Clear pixels sit among opaque and half-clear ones of other colours, so filtering without
        // weighting by alpha would give wrong colours.
        return (x + y) % 3 == 0 ? Color::Clear()
                                : Color::FromHex((x % 2 == 0 ? 0x2050E0FFU : 0xF0C010A0U));
    });
    // Must stay equal to the fill that prepares the target below, as it is what the reference
    // blends over.
    const Rgb background{90, 160, 30};
    struct Case {
        std::shared_ptr<Bitmap> picture;
        float degrees;
        float scale;
        PixelRect clip;
        bool maskOnly;
    };
    // The clips cover both a whole target and parts of it, and the scales include one below 1,
    // where the picture shrinks.
    const Case cases[] = {
        {oneColour, 30.0F, 4.0F, {0, 0, 80, 70}, false},
        {oneColour, -100.0F, 2.5F, {13, 21, 57, 49}, false},
        {oneColour, 200.0F, 3.0F, {0, 0, 80, 70}, true},
        {manyColours, 75.0F, 5.0F, {0, 0, 80, 70}, false},
        {manyColours, 12.0F, 0.7F, {30, 30, 50, 40}, false},
    };
    for (const Case& c : cases) {
        SdlSurfacePtr target(
            SDL_CreateRGBSurfaceWithFormat(0, 80, 70, 32, SDL_PIXELFORMAT_ARGB8888));
        SoftwareRaster raster;
        raster.SetTarget(target.get());
        // Filled before the clip is set, so the background also covers the pixels outside the clip
        // that must stay as they are.
        raster.Fill({0, 0, 80, 70}, {90, 160, 30, 255});
        const SDL_Surface& picture = *c.picture->Surface();
        // Picture pixels to output pixels: centred on (41, 33), scaled and turned.
        const Affine2D toPixels =
            Affine2D::Translation({41.0F, 33.0F}) * Affine2D::Rotation(c.degrees) *
            Affine2D::Scaling({c.scale, c.scale}) * Affine2D::Translation({-6.0F, -4.5F});
        const SoftwareRaster::Rgba tint{255, 200, 120, 220};
        raster.SetClip(&c.clip);
        // The raster takes the way back, from output to picture, so the inverse is passed. The
        // rectangle reaches 40 pixels beyond the target on each side, which leaves it to the clip
        // and the target's edges to limit the drawing.
        raster.BlitTransformed(picture, toPixels.Inverse(), {c.scale, c.scale},
                               {-40, -40, 120, 110}, tint, c.maskOnly);
        int worst = 0;
        int drawn = 0;
        for (int y = 0; y < 70; ++y) {
            for (int x = 0; x < 80; ++x) {
                const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(
                    static_cast<const std::uint8_t*>(target->pixels) + y * target->pitch)[x];
                const Rgb got{static_cast<int>((p >> 16U) & 0xFFU),
                              static_cast<int>((p >> 8U) & 0xFFU), static_cast<int>(p & 0xFFU)};
                const bool inClip =
                    x >= c.clip.x0 && x < c.clip.x1 && y >= c.clip.y0 && y < c.clip.y1;
                // Outside the clip the reference is the plain background, so drawing there counts
                // as an error too.
                const Rgb expected = inClip ? TurnedReference(picture, toPixels.Inverse(), c.scale,
                                                              x, y, background, tint, c.maskOnly)
                                            : background;
                drawn += (got.r != background.r || got.g != background.g || got.b != background.b)
                             ? 1
                             : 0;
                worst = std::max({worst, std::abs(got.r - expected.r), std::abs(got.g - expected.g),
                                  std::abs(got.b - expected.b)});
            }
        }
        // The reference is computed in floats, so up to two steps are allowed for the raster's
        // rounding.
        EXPECT_LE(worst, 2) << c.degrees << " degrees";
        // Guards against an empty result where much of the reference is background. At a scale of
        // 0.7 the picture covers only about 53 output pixels, hence the low limit.
        EXPECT_GT(drawn, 20) << c.degrees << " degrees";
    }
}

TEST(ShapeCache, CornerCoverageIsFullInsideEmptyOutsideAndPartialOnTheCurve) {
    const float r = 10.0F;
    const int k = ShapeCache::CornerSize(ShapeCache::Kind::Fill, r, 0, 0);
    EXPECT_EQ(k, 10);
    using Kind = ShapeCache::Kind;
    // Positions count from the outer corner of the shape. Pixel (0, 0) has its centre about 13.4
    // from the arc's centre at (10, 10), beyond the radius, while (9, 9) is right beside that
    // centre.
    EXPECT_FLOAT_EQ(ShapeCache::Coverage(Kind::Fill, k, r, 0, 0, 0, 0), 0.0F) << "the cut corner";
    EXPECT_FLOAT_EQ(ShapeCache::Coverage(Kind::Fill, k, r, 0, 0, 9, 9), 1.0F);
    // Column 10 is the first one past the corner, where the curve has ended and the edge runs
    // straight.
    EXPECT_FLOAT_EQ(ShapeCache::Coverage(Kind::Fill, k, r, 0, 0, 10, 0), 1.0F) << "straight edge";
    int partial = 0;
    for (int y = 0; y < k; ++y) {
        for (int x = 0; x < k; ++x) {
            const float c = ShapeCache::Coverage(Kind::Fill, k, r, 0, 0, static_cast<float>(x),
                                                 static_cast<float>(y));
            partial += (c > 0.0F && c < 1.0F) ? 1 : 0;
        }
    }
    EXPECT_GE(partial, k) << "pixels along the curve are partly covered";
    // A 3-pixel ring: solid at its edge, empty inside it.
    EXPECT_FLOAT_EQ(ShapeCache::Coverage(Kind::Stroke, k, r, 3, 0, 10, 1), 1.0F);
    // Five rows in is past the ring's width of 3, while row 1 above is within it.
    EXPECT_FLOAT_EQ(ShapeCache::Coverage(Kind::Stroke, k, r, 3, 0, 10, 5), 0.0F);
    // A shadow fades from the outer edge inward.
    const float outer = ShapeCache::Coverage(Kind::Shadow, 20, r, 0, 5, 20, 0);
    // Both samples are in column 20, just past the 20-pixel corner, so only the depth from the
    // outer edge differs.
    const float inner = ShapeCache::Coverage(Kind::Shadow, 20, r, 0, 5, 20, 8);
    EXPECT_LT(outer, inner);
}

// GoogleTest builds a new fixture for each test, so each one starts with its own white frame of
// 200 x 200 and no clips left over.
class RendererTest : public ::testing::Test {
protected:
    std::unique_ptr<Renderer> renderer = Renderer::CreateOffscreen(200, 200);

    void SetUp() override { renderer->BeginFrame(Color::White()); }
};

TEST_F(RendererTest, ARotatedSquareIsDrawnFromItsExactOutline) {
    // A 100 x 100 square turned by 45 degrees about the centre of the output.
    const Affine2D toPixels = Affine2D::Translation({100, 100}) * Affine2D::Rotation(45);
    // Half the diagonal is 70.7, so the top corner is at y = 29.3 and (100, 35) is inside. At (60,
    // 60) the distances add up to 80, which is more than 70.7, so it is outside.
    renderer->FillRoundedRect(toPixels, {-50, -50, 100, 100}, 0, Color::Black());
    EXPECT_EQ(PixelAt(*renderer, 100, 100).r, 0);
    EXPECT_EQ(PixelAt(*renderer, 100, 35).r, 0) << "inside along the vertical diagonal";
    EXPECT_EQ(PixelAt(*renderer, 60, 60).r, 255) << "a corner of the bounding box stays empty";
    bool partial = false;
    // These rows span the top corner at 29.3, where the column passes from white to black.
    for (int y = 20; y < 40; ++y) {
        const int v = PixelAt(*renderer, 100, y).r;
        partial = partial || (v > 0 && v < 255);
    }
    EXPECT_TRUE(partial) << "the slanted edge is antialiased";
}

TEST_F(RendererTest, AScaledPictureIsFilteredAndTinted) {
    auto bitmap =
        Bitmap::Generate(2, 1, [](int x, int) { return x == 0 ? Color::Black() : Color::White(); });
    // Each picture pixel becomes 100 wide, with centres at x = 50 and 150. Probes at 10 and 190
    // lie beyond them and keep the end colours; the one at 100 lies midway and should be near 128,
    // where a nearest-pixel stretch would give 0 or 255.
    renderer->DrawBitmap(bitmap, Affine2D::Identity(), {0, 0, 200, 100}, Color::White());
    EXPECT_LT(PixelAt(*renderer, 10, 50).r, 20);
    EXPECT_GT(PixelAt(*renderer, 190, 50).r, 235);
    const int middle = PixelAt(*renderer, 100, 50).r;
    EXPECT_GT(middle, 60) << "bilinear, not nearest";
    EXPECT_LT(middle, 200);
    // Drawn into the lower half, which is still white, so the blend does not involve the first
    // picture.
    renderer->DrawBitmap(bitmap, Affine2D::Identity(), {0, 100, 200, 100},
                         Color::FromHex(0xFF000080));
    const Rgb tinted = PixelAt(*renderer, 190, 150);  // white tinted red at half alpha over white
    EXPECT_EQ(tinted.r, 255);
    // Red has no green, so the white beneath remains at 1 - 128/255, which is 127.
    EXPECT_NEAR(tinted.g, 127, 2);
}

TEST_F(RendererTest, ClippingIsNestedByIntersection) {
    renderer->PushClip({0, 0, 100, 100});
    // A rectangle is given as position and size, so this one runs from 50 to 150 and the two share
    // 50 to 100. The probe at 125 is inside this clip alone and must stay white.
    renderer->PushClip({50, 50, 100, 100});
    renderer->FillRect(Affine2D::Identity(), {0, 0, 200, 200}, Color::Black());
    renderer->PopClip();
    renderer->PopClip();
    EXPECT_EQ(PixelAt(*renderer, 75, 75).r, 0);
    EXPECT_EQ(PixelAt(*renderer, 25, 25).r, 255);
    EXPECT_EQ(PixelAt(*renderer, 125, 125).r, 255);
    // Both clips are already popped, so one more call has nothing to remove and must throw.
    EXPECT_THROW(renderer->PopClip(), std::logic_error);
}

TEST_F(RendererTest, AFrameIsWrittenAsAPngAndAFailedWriteIsAnError) {
    const tests::TempFolder folder;
    const auto path = folder.Path() / "frame.png";
    // The result holds an error message when writing fails, so an empty one means success.
    EXPECT_FALSE(renderer->SavePng(path));
    std::string error;
    // Loading the file again shows that a readable picture was written, not just that no error
    // came back.
    auto loaded = Bitmap::Load(path, &error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(loaded->Width(), 200);
    const auto failed = renderer->SavePng("/nonexistent-folder/frame.png");
    ASSERT_TRUE(failed);
    // The message has to name the path, so that whoever reads it can tell which write failed.
    EXPECT_NE(failed->find("nonexistent-folder"), std::string::npos);
    EXPECT_FALSE(Bitmap::Load("/nonexistent-folder/missing.png", &error));
    EXPECT_NE(error.find("missing.png"), std::string::npos);
}

TEST(FontLibrary, AMissingFontFolderIsAConfigurationFaultNamingTheFile) {
    // Made outside the try block: a missing folder must not throw here, only when a font is first
    // asked for.
    FontLibrary fonts("/nonexistent-fonts");
    try {
        fonts.Get(FontWeight::Bold, 20);
        // Reached only if Get returns, since without this the test would pass with no exception at
        // all.
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("Inter-Bold.otf"), std::string::npos) << e.what();
    }
    // Made without a folder, so it uses the default one, whose font files must be present when the
    // tests run.
    FontLibrary real;
    EXPECT_NE(real.Get(FontWeight::SemiBold, 20), nullptr);
}

// One face per weight, set to each size asked for: text drawn at a size after another size is
// drawn as by a font opened at that size alone.
TEST(FontLibrary, AWeightSetToAnotherSizeAndBackDrawsAsAFontOpenedAtThatSize) {
    // Copies the size and bytes out while the surfaces are alive, so the result stays valid after
    // the font is set to another size.
    const auto pixels = [](TTF_Font* font) {
        SdlSurfacePtr text(TTF_RenderUTF8_Blended(font, "LEVEL 12", SDL_Color{255, 255, 255, 255}));
        SdlSurfacePtr argb(SDL_ConvertSurfaceFormat(text.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        const auto* begin = static_cast<const std::uint8_t*>(argb->pixels);
        return std::make_tuple(argb->w, argb->h,
                               std::vector<std::uint8_t>(begin, begin + argb->pitch * argb->h));
    };
    // Each of these libraries is asked for one size only, so its face has never been set to
    // another and can serve as the reference.
    FontLibrary opened20;
    FontLibrary opened41;
    const auto at20 = pixels(opened20.Get(FontWeight::Medium, 20));
    const auto at41 = pixels(opened41.Get(FontWeight::Medium, 41));

    FontLibrary shared;
    // The order matters: 41, then 20, then 41 again takes the shared face through a change and
    // back. Each result is rendered before the next Get, which would change the size of the same
    // face.
    const auto first = pixels(shared.Get(FontWeight::Medium, 41));
    EXPECT_EQ(pixels(shared.Get(FontWeight::Medium, 20)), at20);
    EXPECT_EQ(pixels(shared.Get(FontWeight::Medium, 41)), at41);
    EXPECT_EQ(first, at41);
    // If sizes were ignored, all the comparisons above would hold, so the two references must
    // differ.
    EXPECT_NE(std::get<1>(at20), std::get<1>(at41)) << "the sizes differ";
}

// A face reads its file through a mapping of it, held while the library lives: the text drawn is
// that of the font opened from its file.
TEST(FontLibrary, AFaceReadsItsMappedFileAndDrawsAsTheFontOpenedFromTheFile) {
    const auto pixels = [](TTF_Font* font) {
        SdlSurfacePtr text(TTF_RenderUTF8_Blended(font, "LEVEL 12", SDL_Color{255, 255, 255, 255}));
        SdlSurfacePtr argb(SDL_ConvertSurfaceFormat(text.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        const auto* begin = static_cast<const std::uint8_t*>(argb->pixels);
        return std::vector<std::uint8_t>(begin, begin + argb->pitch * argb->h);
    };
    // A copy under a path of this test's own: nothing else maps it.
    tests::TempFolder folder;
    const std::filesystem::path file = folder.Path() / FontLibrary::FileName(FontWeight::Bold);
    // The copy keeps the name the library looks for, so a library opened on this folder finds it.
    std::filesystem::copy_file(FontLibrary::DefaultDirectory() / file.filename(), file);
    // The font below is opened directly, with no library there to start SDL_ttf. The call is
    // counted and is matched by TTF_Quit further down.
    ASSERT_EQ(TTF_Init(), 0);
    TtfFontPtr fromFile(TTF_OpenFont(file.string().c_str(), 24));
    ASSERT_NE(fromFile, nullptr) << TTF_GetError();
    // The pixels depend on the hinting mode, so the reference font is set to the mode its glyphs
    // are compared under.
    TTF_SetFontHinting(fromFile.get(), TTF_HINTING_LIGHT);
    {
        // The inner scope ends the library's life before the check that the file is no longer
        // mapped.
        FontLibrary fonts(folder.Path());
        EXPECT_EQ(pixels(fonts.Get(FontWeight::Bold, 24)), pixels(fromFile.get()));
        EXPECT_TRUE(tests::ProcessMaps(file));
    }
    EXPECT_FALSE(tests::ProcessMaps(file)) << "the mapping goes with the library";
    // The font must be closed while SDL_ttf is still running; left to the end of the test it would
    // be closed after TTF_Quit.
    fromFile.reset();
    TTF_Quit();

    // A file that cannot be mapped (empty) is still a fault naming it.
    std::ofstream(folder.Path() / FontLibrary::FileName(FontWeight::Medium)).flush();
    // Only the Medium file here is empty, and making the library does not read it: the fault is
    // expected from Get.
    FontLibrary broken(folder.Path());
    try {
        broken.Get(FontWeight::Medium, 20);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("Inter-Medium.otf"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace quendle::engine::render

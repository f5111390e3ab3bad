// A radial pattern drawn from its tables against the same pattern drawn as its turned picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/PixelSpans.h"
#include "engine/render/RadialPattern.h"
#include "engine/render/RadialPatternRaster.h"
#include "engine/render/Renderer.h"

namespace quendle::engine::render {
namespace {

using geometry::Affine2D;
using geometry::Rect;

// Eight soft wedges and a fade towards the rim, like a sunburst; the first wedge is brighter,
// so that a turn the wrong way (or by the wrong amount) cannot land on a matching wedge.
std::shared_ptr<RadialPattern> Sunburst(Color color, int resolution = 128) {
    RadialPattern::Description d;
    // The argument is a fraction of a full turn. Within a wedge, `across` is 0 in the middle and
    // 0.5 at the borders, so the middle is dark and the light straddles the borders: turn 0 gives
    // 0.5 and a full ray, turn 0.0625 gives 0 and none. The ramp between lies from 0.2 to 0.28.
    d.angular = [](float turn) {
        const float wedges = turn * 8.0F;
        const float across = std::fabs(wedges - std::floor(wedges) - 0.5F);
        const float ray = std::clamp((across - 0.2F) / 0.08F, 0.0F, 1.0F);
        return turn < 0.125F ? ray : ray * 0.5F;
    };
    // 1 at the centre, 0.75 at half the radius and 0 at the rim, so the circle's outline has no
    // hard step.
    d.radial = [](float radius) { return 1.0F - radius * radius; };
    d.color = color;
    d.resolution = resolution;
    return std::make_shared<RadialPattern>(d);
}

// The sunburst's wedges over a fade that is full out to 0.6 of the radius: beside the gaps
// and the soft edges it has runs where both profiles are full and runs where only the
// angular one is.
std::shared_ptr<RadialPattern> PlateauSunburst(Color color) {
    RadialPattern::Description d;
    d.angular = [](float turn) {
        const float wedges = turn * 8.0F;
        const float across = std::fabs(wedges - std::floor(wedges) - 0.5F);
        return std::clamp((across - 0.2F) / 0.08F, 0.0F, 1.0F);
    };
    // Both branches meet at 1 where the radius is 0.6, so the plateau ends without a jump; at 0.8
    // the fade is at one half.
    d.radial = [](float radius) { return radius < 0.6F ? 1.0F : (1.0F - radius) / 0.4F; };
    d.color = color;
    d.resolution = 160;
    return std::make_shared<RadialPattern>(d);
}

// Flattens the frame to one value per pixel, row after row, so that two frames of the same size
// can be compared index by index.
std::vector<std::uint32_t> Pixels(Renderer& renderer) {
    const SdlSurfacePtr surface = renderer.ReadPixels();
    std::vector<std::uint32_t> out;
    for (int y = 0; y < surface->h; ++y) {
        // The pitch counts bytes and may exceed four times the width, so the row start is found on
        // a byte pointer before it is read as pixels.
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch);
        out.insert(out.end(), row, row + surface->w);
    }
    return out;
}

// Compare first sums into `mean` and turns it into an average at the end, so it is a mean only
// once Compare returns.
struct Difference {
    double mean = 0.0;     // per channel, 0..255
    int worst = 0;         // largest channel difference
    double overOne = 0.0;  // share of pixels off by more than 24 in a channel
};

// Both frames must have the same, non-zero number of pixels: `b` is read by the indices of `a`,
// and the sums are divided by its size.
Difference Compare(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    Difference d;
    std::size_t off = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        int pixelWorst = 0;
        // Blue, green and red; alpha is left out. A pixel 0xFF304050 against 0xFF304070 differs by
        // 32 in blue alone, which adds 32 to the sum and counts the pixel once as off.
        for (const unsigned shift : {0U, 8U, 16U}) {
            const int delta = std::abs(static_cast<int>((a[i] >> shift) & 0xFFU) -
                                       static_cast<int>((b[i] >> shift) & 0xFFU));
            d.mean += delta;
            pixelWorst = std::max(pixelWorst, delta);
        }
        d.worst = std::max(d.worst, pixelWorst);
        off += pixelWorst > 24 ? 1 : 0;
    }
    d.mean /= static_cast<double>(a.size() * 3);
    d.overOne = static_cast<double>(off) / static_cast<double>(a.size());
    return d;
}

// One placement of the default sunburst, whose tables and picture are made at resolution 128: a
// size of 90 shrinks the picture and one of 180 or 300 enlarges it.
struct TurnCase {
    const char* name;
    float degrees;
    float size;  // of the square the circle fills, in pixels
    Color tint;
};

class RadialPatternTurn : public ::testing::TestWithParam<TurnCase> {};

TEST_P(RadialPatternTurn, LooksLikeItsPictureTurnedTheSameWay) {
    const TurnCase& c = GetParam();
    // The colour is written as RRGGBBAA, so this one has an alpha of 0xD0, which both ways of
    // drawing have to combine with the profiles and the tint.
    const auto pattern = Sunburst(Color::FromHex(0xFFE0C0D0));
    // Centred on the origin, so the rotation turns the circle about its own centre before the
    // translation places it.
    const Rect local{-c.size * 0.5F, -c.size * 0.5F, c.size, c.size};
    // The rightmost factor acts first. The fractional centre keeps the circle's centre off the
    // pixel grid, where a half-pixel disagreement between the two ways would show.
    const Affine2D toPixels =
        Affine2D::Translation({101.3F, 97.6F}) * Affine2D::Rotation(c.degrees);
    const Color background = Color::FromHex(0x304050FF);

    // Each way draws on its own renderer over the same background, so the frames can differ only
    // by how the pattern was drawn.
    auto tables = Renderer::CreateOffscreen(200, 200);
    tables->BeginFrame(background);
    tables->DrawRadialPattern(*pattern, toPixels, local, c.tint);
    auto picture = Renderer::CreateOffscreen(200, 200);
    picture->BeginFrame(background);
    picture->DrawBitmap(pattern->Picture(), toPixels, local, c.tint);

    // Rounding and filtering differ between the two, so the limits are statistical: of 40000
    // pixels, fewer than 80 may be off by more than 24 in a channel.
    const Difference d = Compare(Pixels(*tables), Pixels(*picture));
    EXPECT_LT(d.mean, 1.0) << "on average within a step of the picture";
    EXPECT_LT(d.overOne, 0.002) << "hardly a pixel visibly off; worst " << d.worst;
}

// The 300-pixel case is larger than the 200-pixel output, so it also covers a circle cut by the
// target's edges. The lambda supplies the test names, which GoogleTest requires to be unique and
// free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Turns, RadialPatternTurn,
    ::testing::Values(TurnCase{"Upright", 0.0F, 180.0F, Color::White()},
                      TurnCase{"QuarterClockwise", 90.0F, 180.0F, Color::White()},
                      TurnCase{"BackwardsOddAngle", -137.5F, 180.0F, Color::White()},
                      TurnCase{"SmallerThanItsPicture", 23.0F, 90.0F, Color::White()},
                      TurnCase{"LargerAndTinted", 301.0F, 300.0F, Color::FromHex(0x80C0FFB0)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RadialPattern, AnUnevenScaleOrAnAcceleratedRendererDrawsItsPicture) {
    const auto pattern = Sunburst(Color::White());
    // The squash comes after the turn, so the circle of 160 pixels lands as an ellipse 160 wide
    // and 96 high.
    const Affine2D stretched = Affine2D::Translation({100, 100}) * Affine2D::Scaling({1.0F, 0.6F}) *
                               Affine2D::Rotation(30);
    const Rect local{-80, -80, 160, 160};
    auto tables = Renderer::CreateOffscreen(200, 200);
    tables->BeginFrame(Color::Black());
    tables->DrawRadialPattern(*pattern, stretched, local, Color::White());
    auto picture = Renderer::CreateOffscreen(200, 200);
    picture->BeginFrame(Color::Black());
    picture->DrawBitmap(pattern->Picture(), stretched, local, Color::White());
    // Exact equality, with no tolerance as in the turned cases, is what shows that the picture
    // itself was drawn.
    EXPECT_EQ(Pixels(*tables), Pixels(*picture)) << "the same pixels: it is the picture";
}

TEST(RadialPattern, ItsPictureIsTheProfilesInItsColour) {
    const auto pattern = Sunburst(Color::FromHex(0xFF8000FF), 64);
    const auto& picture = pattern->Picture();
    // Fatal on failure, because the coordinates read below assume a centre between pixels 31 and
    // 32.
    ASSERT_EQ(picture->Width(), 64);
    const auto at = [&](int x, int y) {
        const auto* row = static_cast<const std::uint8_t*>(picture->Surface()->pixels) +
                          y * picture->Surface()->pitch;
        return reinterpret_cast<const std::uint32_t*>(row)[x];
    };
    EXPECT_EQ(at(0, 0) >> 24U, 0U) << "outside the circle";
    // Left of the centre the turn is 0, where the bright first wedge (turning clockwise on
    // screen, so upwards from there) meets the last, half as bright one.
    const std::uint32_t aboveLeft = at(8, 31);
    const std::uint32_t belowLeft = at(8, 32);
    // The colour stays whole while the alpha is partial: the picture is not premultiplied.
    EXPECT_EQ(aboveLeft & 0xFFFFFFU, 0xFF8000U);
    EXPECT_GT(aboveLeft >> 24U, 100U);
    EXPECT_LT(belowLeft >> 24U, 80U);
    EXPECT_GT(belowLeft >> 24U, 30U);
    EXPECT_EQ(pattern->RadialAt(1.0F), 0);
    EXPECT_EQ(pattern->RadialAt(0.0F), 255);
}

TEST(RadialPatternRaster, MakesItsTablesOncePerPlacementWhateverTheAngle) {
    const auto pattern = Sunburst(Color::White());
    SdlSurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, 120, 120, 32, SDL_PIXELFORMAT_ARGB8888));
    ASSERT_TRUE(target);
    RadialPatternRaster raster;
    // In order: centre, radius, extent and bounds. The extent is the area the tables are made for,
    // the bounds the part of it drawn by one call.
    RadialPatternRaster::Placement placement{
        {60.0F, 60.0F}, 50.0F, {0, 0, 120, 120}, {0, 0, 120, 120}};
    const SoftwareRaster::Rgba white{255, 255, 255, 255};
    for (const float degrees : {0.0F, 17.0F, 190.0F, -45.0F}) {
        raster.Draw(*target, *pattern, placement, degrees, white);
    }
    // At 60 a float's steps are about 3.8e-6, so this really changes the value, by three steps,
    // yet must not count as a new placement.
    placement.centre.x += 1e-5F;  // a turned node's centre wobbles in the last bits
    raster.Draw(*target, *pattern, placement, 3.0F, white);
    EXPECT_EQ(raster.Builds(), 1U);
    // The circle's pixels only: about pi r^2.
    EXPECT_NEAR(static_cast<double>(raster.TablePixels()), 3.14159 * 50 * 50, 200.0);

    placement.radius = 40.0F;
    raster.Draw(*target, *pattern, placement, 3.0F, white);
    EXPECT_EQ(raster.Builds(), 2U) << "a new size";
    // The temporary pattern is destroyed at the end of this statement, so the next one may get the
    // same address. It must still count as new, and so must a pattern with an equal description.
    raster.Draw(*target, *Sunburst(Color::White()), placement, 3.0F, white);
    EXPECT_EQ(raster.Builds(), 3U) << "a new pattern";
    const auto again = Sunburst(Color::White());
    raster.Draw(*target, *again, placement, 3.0F, white);
    EXPECT_EQ(raster.Builds(), 4U) << "a new pattern";
    placement.bounds = {0, 0, 120, 60};
    raster.Draw(*target, *again, placement, 3.0F, white);
    EXPECT_EQ(raster.Builds(), 4U) << "a part of the same circle, under a clip";
    // The extent is part of what the tables are made for, so changing it costs a build. The bounds
    // shrink with it to stay inside.
    placement.extent = {0, 0, 100, 120};
    placement.bounds = {0, 0, 100, 60};
    raster.Draw(*target, *again, placement, 3.0F, white);
    EXPECT_EQ(raster.Builds(), 5U) << "the circle on a smaller target";
}

// However the runs of a row are taken (left out, blended plainly, from their radial alphas
// or pixel by pixel), every pixel is what reading it alone from the tables gives, and only
// the drawn part changes.
TEST(RadialPatternRaster, ItsRunsGiveExactlyThePixelsOfReadingEachPixelAlone) {
    struct Case {
        const char* name;
        float degrees;
        SoftwareRaster::Rgba tint;
        PixelRect bounds;
    };
    const PixelRect extent{0, 0, 200, 190};
    // The four differ in turn, tint alpha and bounds but share the extent, centre and radius,
    // which is why one build must serve them all.
    const Case cases[] = {
        {"whole, upright, opaque", 0.0F, {255, 240, 200, 255}, extent},
        {"whole, an odd turn, translucent", 33.3F, {200, 230, 255, 179}, extent},
        {"a part with odd edges", -101.7F, {255, 255, 255, 200}, {13, 7, 101, 93}},
        {"a thin band across the centre", 250.0F, {90, 160, 255, 255}, {0, 94, 200, 97}},
    };
    const auto pattern = PlateauSunburst(Color::White());
    const std::uint32_t background = 0xFF304050U;
    RadialPatternRaster raster;
    for (const Case& c : cases) {
        SdlSurfacePtr target(
            SDL_CreateRGBSurfaceWithFormat(0, 200, 190, 32, SDL_PIXELFORMAT_ARGB8888));
        ASSERT_TRUE(target);
        SDL_FillRect(target.get(), nullptr, background);
        // The circle spans about 10.4 to 190.4 across and 5.2 to 185.2 down, so it lies wholly in
        // the extent.
        raster.Draw(*target, *pattern, {{100.4F, 95.2F}, 90.0F, extent, c.bounds}, c.degrees,
                    c.tint);
        // The pattern is white, so the tint alone decides the colour that is blended.
        const std::uint32_t rgb = (std::uint32_t{c.tint.r} << 16U) |
                                  (std::uint32_t{c.tint.g} << 8U) | std::uint32_t{c.tint.b};
        int lit = 0;
        for (int y = 0; y < 190; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(
                static_cast<const std::uint8_t*>(target->pixels) + y * target->pitch);
            for (int x = 0; x < 200; ++x) {
                std::uint32_t expected = background;
                const bool inside =
                    x >= c.bounds.x0 && x < c.bounds.x1 && y >= c.bounds.y0 && y < c.bounds.y1;
                // AlphaAt is given no placement: it reads the tables the Draw above left in the
                // raster, so it has to come after it. A full alpha under a tint alpha of 179 gives
                // 179.
                const std::uint32_t alpha =
                    pixel_spans::Mul255(raster.AlphaAt(*pattern, x, y, c.degrees), c.tint.a);
                if (inside && alpha != 0) {
                    // The same blend as for a span, one pixel long, so a mismatch points at how
                    // the runs were split or their alphas taken.
                    pixel_spans::BlendSpan(&expected, 1, rgb, alpha);
                    ++lit;
                }
                // The target's alpha byte is forced to full, so only the colour is compared.
                ASSERT_EQ(row[x] | 0xFF000000U, expected)
                    << c.name << " at (" << x << ", " << y << ")";
            }
        }
        // Without this, a raster that drew nothing from tables that were all zero would pass.
        EXPECT_GT(lit, 0) << c.name;
    }
    EXPECT_EQ(raster.Builds(), 1U) << "every part is drawn from the same tables";

    // The shortcuts are taken: the gaps between the wedges are left alone, and the plateau
    // inside a wedge is blended plainly.
    SdlSurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, 200, 190, 32, SDL_PIXELFORMAT_ARGB8888));
    // Only the run counts of this last call are read, so the new target needs no background.
    raster.Draw(*target, *pattern, {{100.4F, 95.2F}, 90.0F, extent, extent}, 12.0F,
                {255, 255, 255, 255});
    const RadialPatternRaster::RunCounts& runs = raster.LastRuns();
    const auto total = static_cast<double>(runs.empty + runs.solid + runs.radial + runs.mixed);
    // By area, 40 percent of each wedge is dark, and the plateau's full light covers about 0.36 x
    // 0.44 = 16 percent of the circle. The limits lie well below, as runs that meet a soft edge
    // fall into other kinds.
    EXPECT_GT(static_cast<double>(runs.empty) / total, 0.2);
    EXPECT_GT(static_cast<double>(runs.solid) / total, 0.03);
    EXPECT_GT(runs.radial, 0U);
    EXPECT_LT(static_cast<double>(runs.mixed) / total, 0.5);
}

TEST(RadialPatternRaster, DrawsOnlyInsideItsBounds) {
    const auto pattern = Sunburst(Color::White());
    SdlSurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, 100, 100, 32, SDL_PIXELFORMAT_ARGB8888));
    ASSERT_TRUE(target);
    SDL_FillRect(target.get(), nullptr, 0xFF000000U);
    RadialPatternRaster raster;
    // The extent holds the whole circle, from 5 to 95, while the bounds cut out a part of 50 x 30
    // pixels.
    raster.Draw(*target, *pattern, {{50.0F, 50.0F}, 45.0F, {5, 5, 95, 95}, {20, 30, 70, 60}}, 10.0F,
                {255, 255, 255, 255});
    int inside = 0;
    for (int y = 0; y < 100; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(target->pixels) + y * target->pitch);
        for (int x = 0; x < 100; ++x) {
            // The background is black, so a colour other than zero means the raster has drawn
            // there.
            const bool lit = (row[x] & 0xFFFFFFU) != 0;
            if (x < 20 || x >= 70 || y < 30 || y >= 60) {
                ASSERT_FALSE(lit) << x << "," << y;
            }
            inside += lit ? 1 : 0;
        }
    }
    // A third of the 1500 pixels in the bounds: the check outside them would also pass if nothing
    // were drawn.
    EXPECT_GT(inside, 500);
}

}  // namespace
}  // namespace quendle::engine::render

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Bitmap.h"
#include "engine/render/DamageRegions.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftwareRaster.h"

namespace quendle::engine::render {
namespace {

using geometry::Affine2D;
using geometry::Rect;

constexpr PixelRect Area{0, 0, 200, 200};

bool Holds(const std::vector<PixelRect>& rects, const PixelRect& r) {
    for (const PixelRect& c : rects) {
        if (c.Intersect(r) == r) {
            return true;
        }
    }
    return false;
}

bool Touches(const std::vector<PixelRect>& rects, const PixelRect& r) {
    for (const PixelRect& c : rects) {
        if (!c.Intersect(r).IsEmpty()) {
            return true;
        }
    }
    return false;
}

TEST(DamageRegions, OnlyTheCallsThatDifferAreDamagedInBothFrames) {
    const DrawRecord back{1, {0, 0, 200, 200}};
    const DrawRecord a{2, {10, 10, 30, 30}};
    const DrawRecord b{3, {100, 10, 120, 30}};
    const DrawRecord c{4, {10, 150, 30, 170}};
    const DrawRecord bMoved{3, {100, 60, 120, 80}};
    const DrawRecord bRecoloured{5, {100, 10, 120, 30}};
    struct Case {
        const char* name;
        std::vector<DrawRecord> before;
        std::vector<DrawRecord> after;
        std::vector<PixelRect> damaged;    // each held by the damage
        std::vector<PixelRect> untouched;  // none of it damaged
    };
    const Case cases[] = {
        {"nothing changed", {back, a, b, c}, {back, a, b, c}, {}, {back.bounds}},
        {"one call moved",
         {back, a, b, c},
         {back, a, bMoved, c},
         {b.bounds, bMoved.bounds},
         {a.bounds, c.bounds}},
        {"one call recoloured",
         {back, a, b, c},
         {back, a, bRecoloured, c},
         {b.bounds},
         {a.bounds, c.bounds}},
        {"one call added", {back, a, c}, {back, a, b, c}, {b.bounds}, {a.bounds, c.bounds}},
        {"one call removed", {back, a, b, c}, {back, a, c}, {b.bounds}, {a.bounds, c.bounds}},
        {"two calls swapped in order",
         {back, a, b, c},
         {back, b, a, c},
         {a.bounds, b.bounds},
         {c.bounds}},
        {"the first and the last changed",
         {a, b, c},
         {bMoved, b, bRecoloured},
         {a.bounds, bMoved.bounds, c.bounds},
         {}},
    };
    for (const Case& t : cases) {
        const auto damage = DamageRegions::Between(t.before, t.after, Area);
        EXPECT_EQ(damage.empty(), t.damaged.empty()) << t.name;
        for (const PixelRect& r : t.damaged) {
            EXPECT_TRUE(Holds(damage, r)) << t.name;
        }
        if (!t.damaged.empty()) {
            for (const PixelRect& r : t.untouched) {
                EXPECT_FALSE(Touches(damage, r)) << t.name;
            }
        }
    }
}

TEST(DamageRegions, DamageIsClippedToTheAreaAndMergedIntoAFewRectanglesHoldingAllOfIt) {
    std::vector<DrawRecord> before;
    std::vector<DrawRecord> after;
    std::vector<PixelRect> changed;
    for (int i = 0; i < 40; ++i) {
        const PixelRect r{(i % 8) * 25, (i / 8) * 40, (i % 8) * 25 + 10, (i / 8) * 40 + 10};
        before.push_back({static_cast<std::uint64_t>(i), r});
        after.push_back({static_cast<std::uint64_t>(i + 100), r});
        changed.push_back(r);
    }
    after.push_back({999, {190, 190, 260, 260}});  // reaches past the area
    const auto damage = DamageRegions::Between(before, after, Area, 6);
    EXPECT_LE(damage.size(), 6U);
    for (const PixelRect& r : changed) {
        EXPECT_TRUE(Holds(damage, r));
    }
    EXPECT_TRUE(Holds(damage, {190, 190, 200, 200}));
    for (std::size_t i = 0; i < damage.size(); ++i) {
        EXPECT_EQ(damage[i].Intersect(Area), damage[i]);
        for (std::size_t j = i + 1; j < damage.size(); ++j) {
            EXPECT_TRUE(damage[i].Intersect(damage[j]).IsEmpty()) << "merged rectangles overlap";
        }
    }
    EXPECT_EQ(DamageRegions::Merge({{0, 0, 10, 10}, {10, 0, 20, 10}, {50, 50, 60, 60}}, 6),
              (std::vector<PixelRect>{{0, 0, 20, 10}, {50, 50, 60, 60}}))
        << "touching rectangles become one";
}

// What a recording walk gives: a call per drawing with its bounds, nothing drawn, and a key
// that follows what decides the call's pixels.
TEST(DamageRegions, ARecordingDrawsNothingAndItsKeysFollowWhatDecidesThePixels) {
    auto renderer = Renderer::CreateOffscreen(100, 100);
    renderer->BeginFrame(Color::White());
    const auto record = [&](Color colour, Rect clip) {
        std::vector<DrawRecord> records;
        renderer->BeginRecording(records);
        renderer->PushClip(clip);
        renderer->FillRoundedRect(Affine2D::Translation({10, 20}), {0, 0, 30, 10}, 4, colour);
        renderer->PopClip();
        renderer->EndRecording();
        return records;
    };
    const auto first = record(Color::Black(), {0, 0, 100, 100});
    ASSERT_EQ(first.size(), 1U);
    EXPECT_EQ(first[0].bounds.Intersect({10, 20, 40, 30}), (PixelRect{10, 20, 40, 30}))
        << "the bounds hold the shape";
    EXPECT_EQ(first, record(Color::Black(), {0, 0, 100, 100}));
    EXPECT_NE(first[0].key, record(Color::FromHex(0x000001FF), {0, 0, 100, 100})[0].key);
    const auto clipped = record(Color::Black(), {0, 0, 25, 100});
    EXPECT_NE(first[0].key, clipped[0].key);
    EXPECT_LE(clipped[0].bounds.x1, 25);
    const SdlSurfacePtr pixels = renderer->ReadPixels();
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<const std::uint8_t*>(pixels->pixels) + 25 * pixels->pitch);
    EXPECT_EQ(row[20] & 0xFFFFFFU, 0xFFFFFFU) << "recording drew";
}

// A turned picture drawn in parts, each under its own limit, has exactly the pixels of the
// picture drawn at once: a frame redrawn in damage rectangles cannot show seams.
TEST(DamageRegions, ATurnedPictureDrawnInClippedPartsEqualsItDrawnWhole) {
    const auto picture = Bitmap::Generate(16, 12, [](int x, int y) {
        return (x + y) % 4 == 0 ? Color::FromHex(0x2050E0FF)
                                : Color::FromHex(0xC83228FF).WithAlpha(0.2F + 0.05F * x);
    });
    const Affine2D toPixels = Affine2D::Translation({47.0F, 41.0F}) * Affine2D::Rotation(23.0F) *
                              Affine2D::Scaling({3.3F, 3.3F}) * Affine2D::Translation({-8, -6});
    const auto draw = [&](const std::vector<PixelRect>& clips) {
        SdlSurfacePtr target(
            SDL_CreateRGBSurfaceWithFormat(0, 96, 84, 32, SDL_PIXELFORMAT_ARGB8888));
        SoftwareRaster raster;
        raster.SetTarget(target.get());
        raster.Fill({0, 0, 96, 84}, {240, 240, 250, 255});
        const PixelRect mask{4, 6, 90, 80};  // a clip of the drawing itself, as a mask makes
        for (const PixelRect& part : clips) {
            raster.SetClip(&mask, &part);
            raster.BlitTransformed(*picture->Surface(), toPixels.Inverse(), {3.3F, 3.3F},
                                   {-10, 0, 110, 84}, {255, 255, 255, 230}, false);
        }
        return target;
    };
    const SdlSurfacePtr whole = draw({{0, 0, 96, 84}});
    const SdlSurfacePtr parts =
        draw({{0, 0, 37, 84}, {37, 0, 96, 30}, {37, 30, 61, 84}, {61, 30, 96, 84}});
    for (int y = 0; y < 84; ++y) {
        for (int x = 0; x < 96; ++x) {
            const auto pixel = [&](const SdlSurfacePtr& s) {
                return reinterpret_cast<const std::uint32_t*>(
                    static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch)[x];
            };
            ASSERT_EQ(pixel(whole), pixel(parts)) << "at (" << x << ", " << y << ")";
        }
    }
}

}  // namespace
}  // namespace quendle::engine::render

/*
 * Checks which parts of a picture have to be redrawn between two frames. Each frame is a list of
 * draw records with a key, bounds and optionally a rectangle painted opaquely; Between compares
 * two such lists and returns a limited number of separate rectangles. The first tests feed it
 * records made by hand, and another exercises Subtract and Combine directly. The last two cover
 * what the scheme rests on: that recording gives keys which follow the drawn pixels, and that
 * drawing in clipped parts gives the same pixels as drawing at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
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

// The frame that the damage is clipped to, 200 by 200 pixels. Rectangles are given as left, top,
// right and bottom, with the right and bottom edges outside.
constexpr PixelRect Area{0, 0, 200, 200};

// True when a single rectangle contains all of r. If r is covered only by several together the
// answer is false, so damage that has been cut into pieces is checked with ExpectDamage instead.
bool Holds(const std::vector<PixelRect>& rects, const PixelRect& r) {
    for (const PixelRect& c : rects) {
        if (c.Intersect(r) == r) {
            return true;
        }
    }
    return false;
}

// True as soon as one rectangle shares any part of r, which makes its negation the strict check
// that r is left alone.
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
    // Keeps the key of b and changes its bounds, while bRecoloured keeps the bounds and changes
    // the key. Either difference alone must count as a change.
    const DrawRecord bMoved{3, {100, 60, 120, 80}};
    const DrawRecord bRecoloured{5, {100, 10, 120, 30}};
    struct Case {
        const char* name;
        std::vector<DrawRecord> before;
        std::vector<DrawRecord> after;
        std::vector<PixelRect> damaged;    // each held by the damage
        std::vector<PixelRect> untouched;  // none of it damaged
    };
    // Two calls swapped in order damage both, because the order decides which is on top. In the
    // last case b itself is unchanged, but bRecoloured is drawn on the same bounds, so nothing is
    // listed there as untouched.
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
        // Damage must be empty exactly when the case expects none, so a needless redraw fails as
        // well as a missed one.
        EXPECT_EQ(damage.empty(), t.damaged.empty()) << t.name;
        for (const PixelRect& r : t.damaged) {
            EXPECT_TRUE(Holds(damage, r)) << t.name;
        }
        // Where no damage is expected, the check for an empty result above already says everything
        // about the untouched rectangles.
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
        // Small squares in a grid of 8 columns and 5 rows, 25 apart across and 40 down. For i = 9
        // this gives {25, 40, 35, 50}.
        const PixelRect r{(i % 8) * 25, (i / 8) * 40, (i % 8) * 25 + 10, (i / 8) * 40 + 10};
        before.push_back({static_cast<std::uint64_t>(i), r});
        // The same bounds under another key, so all 40 squares count as changed in place.
        after.push_back({static_cast<std::uint64_t>(i + 100), r});
        changed.push_back(r);
    }
    after.push_back({999, {190, 190, 260, 260}});  // reaches past the area
    // With 41 changed places and room for 6 rectangles, the result has to be merged.
    const auto damage = DamageRegions::Between(before, after, Area, 6);
    EXPECT_LE(damage.size(), 6U);
    for (const PixelRect& r : changed) {
        EXPECT_TRUE(Holds(damage, r));
    }
    EXPECT_TRUE(Holds(damage, {190, 190, 200, 200}));
    for (std::size_t i = 0; i < damage.size(); ++i) {
        // A rectangle that equals its intersection with the area lies wholly inside it.
        EXPECT_EQ(damage[i].Intersect(Area), damage[i]);
        for (std::size_t j = i + 1; j < damage.size(); ++j) {
            EXPECT_TRUE(damage[i].Intersect(damage[j]).IsEmpty()) << "merged rectangles overlap";
        }
    }
    // Merge joins rectangles that share an edge even though the limit of 6 would let them stay
    // apart; the distant one is left as it is.
    EXPECT_EQ(DamageRegions::Merge({{0, 0, 10, 10}, {10, 0, 20, 10}, {50, 50, 60, 60}}, 6),
              (std::vector<PixelRect>{{0, 0, 20, 10}, {50, 50, 60, 60}}))
        << "touching rectangles become one";
}

// Every pixel of the area that is inside `changed` and outside `hidden` is damaged, and no
// damaged pixel is inside `kept`.
void ExpectDamage(const std::vector<PixelRect>& damage, const std::vector<PixelRect>& changed,
                  const std::vector<PixelRect>& hidden, const std::vector<PixelRect>& kept,
                  const char* name) {
    // The left and top edges belong to a rectangle and the right and bottom ones don't, so
    // neighbours that share an edge have no pixel in common.
    const auto inside = [](const std::vector<PixelRect>& rects, int x, int y) {
        return std::any_of(rects.begin(), rects.end(), [&](const PixelRect& r) {
            return x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1;
        });
    };
    // Goes pixel by pixel because damage with holes comes in pieces, none of which need hold a
    // whole changed rectangle.
    for (int y = Area.y0; y < Area.y1; ++y) {
        for (int x = Area.x0; x < Area.x1; ++x) {
            const bool damaged = inside(damage, x, y);
            // A changed pixel that is hidden is free to be damaged or not, unless `kept` forbids
            // it. This is what lets a case with few rectangles redraw more than it needs.
            if (inside(changed, x, y) && !inside(hidden, x, y)) {
                // A fatal check in a void function ends only this function, so one wrong pixel is
                // reported for a case and the caller goes on to the next.
                ASSERT_TRUE(damaged) << name << ": (" << x << ", " << y << ") is not damaged";
            }
            if (inside(kept, x, y)) {
                ASSERT_FALSE(damaged) << name << ": (" << x << ", " << y << ") is damaged";
            }
        }
    }
}

// A still card painted opaquely over a turning picture: what turns beneath the card is cut out
// of the damage, unless something changes over the card or the card itself changes.
TEST(DamageRegions, AStillOpaqueCallHidesOnlyWhatChangesBeneathIt) {
    // The third member is the rectangle the call paints opaquely. The backdrop has one over the
    // whole area but is drawn first, so it hides nothing; the rays have none and can't hide
    // anything.
    const DrawRecord back{1, Area, Area};
    const DrawRecord rays{2, {0, 0, 200, 200}};
    const DrawRecord raysTurned{3, {0, 0, 200, 200}};
    // Two pixels inside the card's bounds on every side. Only this inner part hides what is
    // beneath, so the rim is still redrawn when the rays turn.
    const PixelRect cardPaint{40, 50, 160, 150};
    const DrawRecord card{4, {38, 48, 162, 152}, cardPaint};
    const DrawRecord cardRecoloured{5, {38, 48, 162, 152}, cardPaint};
    const DrawRecord label{6, {90, 90, 110, 110}};
    const DrawRecord labelChanged{7, {90, 90, 110, 110}};
    const PixelRect buttonPaint{60, 170, 140, 190};
    const DrawRecord button{8, {58, 168, 142, 192}, buttonPaint};
    const DrawRecord underCard{9, {60, 60, 80, 80}};
    // The old and new places together span {60, 60, 82, 80}, which lies wholly within cardPaint,
    // so this move must cause no damage at all.
    const DrawRecord underCardMoved{9, {62, 60, 82, 80}};
    const DrawRecord added{10, {0, 0, 10, 10}};
    struct Case {
        const char* name;
        std::vector<DrawRecord> before;
        std::vector<DrawRecord> after;
        std::vector<PixelRect> changed;  // damaged wherever not hidden
        std::vector<PixelRect> hidden;
        std::vector<PixelRect> kept;  // none of it damaged
        // The limit passed to Between, which the cases override where the number of pieces
        // matters.
        std::size_t maxRects = 6;
    };
    // Covering everything round both card and button takes seven separate rectangles: three above
    // and beside the card and four round the button in the strip below. That is more than the
    // default 6, hence the 8. With only 3 some hidden pixels must be redrawn, so that case keeps
    // nothing. Where `hidden` is empty, the card has stopped being a cover and the whole area must
    // be damaged.
    const Case cases[] = {
        {"the rays turn under a still card",
         {back, rays, card, label},
         {back, raysTurned, card, label},
         {rays.bounds},
         {cardPaint},
         {cardPaint}},
        {"and under a still button too, given rectangles enough",
         {back, rays, card, button},
         {back, raysTurned, card, button},
         {rays.bounds},
         {cardPaint, buttonPaint},
         {cardPaint, buttonPaint},
         8},
        {"fewer rectangles redraw some of what is hidden, never less than what changed",
         {back, rays, card, button},
         {back, raysTurned, card, button},
         {rays.bounds},
         {cardPaint, buttonPaint},
         {},
         3},
        {"a call added before the card leaves it a cover",
         {back, rays, card},
         {back, raysTurned, added, card},
         {rays.bounds},
         {cardPaint},
         {cardPaint}},
        {"the label over the card changes as well",
         {back, rays, card, label},
         {back, raysTurned, card, labelChanged},
         {rays.bounds},
         {},
         {}},
        {"the card itself changes",
         {back, rays, card, label},
         {back, raysTurned, cardRecoloured, label},
         {rays.bounds},
         {},
         {}},
        {"the card is drawn before the rays",
         {back, card, rays},
         {back, card, raysTurned},
         {rays.bounds},
         {},
         {}},
        {"only something beneath the card changes",
         {back, underCard, card},
         {back, underCardMoved, card},
         {},
         {},
         {Area}},
    };
    for (const Case& t : cases) {
        const auto damage = DamageRegions::Between(t.before, t.after, Area, t.maxRects);
        ExpectDamage(damage, t.changed, t.hidden, t.kept, t.name);
        EXPECT_LE(damage.size(), t.maxRects) << t.name;
        for (std::size_t i = 0; i < damage.size(); ++i) {
            for (std::size_t j = i + 1; j < damage.size(); ++j) {
                EXPECT_TRUE(damage[i].Intersect(damage[j]).IsEmpty()) << t.name << ": overlap";
            }
        }
    }
}

TEST(DamageRegions, SubtractLeavesWhatIsOutsideTheCoversAndCombineKeepsTouchingPiecesApart) {
    const PixelRect whole{0, 0, 100, 100};
    // The second cover reaches past the right edge of the whole, so only its part from 50 to 100
    // takes anything away.
    const std::vector<PixelRect> covers{{20, 30, 60, 70}, {50, 0, 120, 10}};
    const auto pieces = DamageRegions::Subtract({whole}, covers);
    long long area = 0;
    for (const PixelRect& p : pieces) {
        area += static_cast<long long>(p.Width()) * p.Height();
        for (const PixelRect& c : covers) {
            EXPECT_TRUE(p.Intersect(c).IsEmpty());
        }
    }
    // 10000 - 1600 - 500 = 7900. As no piece enters a cover, a total that is too small means
    // pixels were lost, and one too large means pieces overlap.
    EXPECT_EQ(area, 100 * 100 - 40 * 40 - 50 * 10) << "every pixel outside the covers, once";
    EXPECT_EQ(DamageRegions::Area(pieces), area);

    // Merge would join these two; Combine leaves them, as pieces cut round a cover touch each
    // other and joining them could fill the hole again.
    EXPECT_EQ(DamageRegions::Combine({{0, 0, 10, 10}, {10, 0, 20, 10}}, 6).size(), 2U)
        << "touching pieces stay apart";
    // The result is the rectangle round both, so it also takes in the corner from {10, 0} to {20,
    // 5} that neither had.
    EXPECT_EQ(DamageRegions::Combine({{0, 0, 10, 10}, {5, 5, 20, 10}}, 6),
              (std::vector<PixelRect>{{0, 0, 20, 10}}))
        << "overlapping ones become one";
    // Coming down to two rectangles may spread over the covers. They are therefore passed as
    // hidden, where damage is allowed, and not as kept.
    const auto two = DamageRegions::Combine(pieces, 2);
    EXPECT_EQ(two.size(), 2U);
    ExpectDamage(two, {whole}, covers, {}, "combined down to two");
}

// What a recording walk gives: a call per drawing with its bounds, nothing drawn, and a key
// that follows what decides the call's pixels.
TEST(DamageRegions, ARecordingDrawsNothingAndItsKeysFollowWhatDecidesThePixels) {
    auto renderer = Renderer::CreateOffscreen(100, 100);
    renderer->BeginFrame(Color::White());
    // Records one drawing under one clip. The list is filled between BeginRecording and
    // EndRecording, and setting the clip adds no record of its own, which is why a single record
    // is expected.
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
    // Asks only that the bounds contain the shape, moved by (10, 20) to {10, 20, 40, 30}; they may
    // be larger.
    EXPECT_EQ(first[0].bounds.Intersect({10, 20, 40, 30}), (PixelRect{10, 20, 40, 30}))
        << "the bounds hold the shape";
    EXPECT_EQ(first, record(Color::Black(), {0, 0, 100, 100}));
    // The colours differ by one step of blue, the smallest change there is, and the key must still
    // notice.
    EXPECT_NE(first[0].key, record(Color::FromHex(0x000001FF), {0, 0, 100, 100})[0].key);
    // This clip cuts through the shape at x = 25, so other pixels would be drawn: the key must
    // change and the bounds must end at the clip.
    const auto clipped = record(Color::Black(), {0, 0, 25, 100});
    EXPECT_NE(first[0].key, clipped[0].key);
    EXPECT_LE(clipped[0].bounds.x1, 25);
    const SdlSurfacePtr pixels = renderer->ReadPixels();
    // Row 25 and column 20 lie inside the shape under both clips, so a recording that drew would
    // have darkened this pixel. Rows are found with the pitch, which counts bytes and can be more
    // than the width needs.
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<const std::uint8_t*>(pixels->pixels) + 25 * pixels->pitch);
    EXPECT_EQ(row[20] & 0xFFFFFFU, 0xFFFFFFU) << "recording drew";
}

// A turned picture drawn in parts, each under its own limit, has exactly the pixels of the
// picture drawn at once: a frame redrawn in damage rectangles cannot show seams.
TEST(DamageRegions, ATurnedPictureDrawnInClippedPartsEqualsItDrawnWhole) {
    // Mixes opaque pixels with others whose alpha rises from 0.2 at the left to 0.95 at the right,
    // so blending errors have something to show on.
    const auto picture = Bitmap::Generate(16, 12, [](int x, int y) {
        return (x + y) % 4 == 0 ? Color::FromHex(0x2050E0FF)
                                : Color::FromHex(0xC83228FF).WithAlpha(0.2F + 0.05F * x);
    });
    // Read from right to left: the middle of the 16 by 12 picture is moved to the origin, enlarged
    // 3.3 times, turned, and then placed at (47, 41). The raster is given the inverse, which leads
    // from a target pixel back into the picture.
    const Affine2D toPixels = Affine2D::Translation({47.0F, 41.0F}) * Affine2D::Rotation(23.0F) *
                              Affine2D::Scaling({3.3F, 3.3F}) * Affine2D::Translation({-8, -6});
    // Starts from a freshly filled surface each time and draws the entire picture once for each
    // clip, so the clips are the only difference between two results.
    const auto draw = [&](const std::vector<PixelRect>& clips) {
        SdlSurfacePtr target(
            SDL_CreateRGBSurfaceWithFormat(0, 96, 84, 32, SDL_PIXELFORMAT_ARGB8888));
        SoftwareRaster raster;
        raster.SetTarget(target.get());
        raster.Fill({0, 0, 96, 84}, {240, 240, 250, 255});
        const PixelRect mask{4, 6, 90, 80};  // a clip of the drawing itself, as a mask makes
        for (const PixelRect& part : clips) {
            // Both limits apply together. The mask is the same for each part, so it must cut the
            // parts just as it cuts the whole.
            raster.SetClip(&mask, &part);
            // The tint's alpha of 230 keeps the drawing translucent, so a pixel painted by two
            // neighbouring parts would come out different from one painted once.
            raster.BlitTransformed(*picture->Surface(), toPixels.Inverse(), {3.3F, 3.3F},
                                   {-10, 0, 110, 84}, {255, 255, 255, 230}, false);
        }
        return target;
    };
    const SdlSurfacePtr whole = draw({{0, 0, 96, 84}});
    // The four parts cover the 96 by 84 surface without overlap (3108 + 1770 + 1296 + 1890 = 8064
    // pixels), and their edges run through the turned picture near its middle.
    const SdlSurfacePtr parts =
        draw({{0, 0, 37, 84}, {37, 0, 96, 30}, {37, 30, 61, 84}, {61, 30, 96, 84}});
    for (int y = 0; y < 84; ++y) {
        for (int x = 0; x < 96; ++x) {
            const auto pixel = [&](const SdlSurfacePtr& s) {
                return reinterpret_cast<const std::uint32_t*>(
                    static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch)[x];
            };
            // Compares all 32 bits with no tolerance, as a difference of a single step along an
            // edge would already be a seam.
            ASSERT_EQ(pixel(whole), pixel(parts)) << "at (" << x << ", " << y << ")";
        }
    }
}

}  // namespace
}  // namespace quendle::engine::render

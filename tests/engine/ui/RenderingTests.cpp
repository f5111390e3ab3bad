/*
 * Renders test scenes into an offscreen target and judges the result by pixel colours, draw call
 * counts and text rasterisation counts. Scenes are laid out in design units while most drawing
 * uses a target of half that size, so a design coordinate is halved to find its pixel. Pixels and
 * counts must be read after a draw, since they describe what has been rendered so far. The layout
 * test at the end needs no renderer and compares world bounds instead.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "UiTestScene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask.h"

namespace quendle::engine::ui {
namespace {

using geometry::Rect;
using render::Color;
using testing::UiTestScene;

struct Rgb {
    int r, g, b;
};

// Reads the whole target back on each call and picks out one pixel. Rows are stepped by the pitch,
// in bytes, because a row may be padded beyond its visible pixels. Each pixel is read as 32 bits
// with red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7. Coordinates are not checked, so
// they must lie inside the target.
Rgb PixelAt(render::Renderer& renderer, int x, int y) {
    const render::SdlSurfacePtr pixels = renderer.ReadPixels();
    const auto* row = static_cast<const std::uint8_t*>(pixels->pixels) + y * pixels->pitch;
    const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[x];
    return {static_cast<int>((p >> 16U) & 0xFFU), static_cast<int>((p >> 8U) & 0xFFU),
            static_cast<int>(p & 0xFFU)};
}

class Rendering : public ::testing::Test {
protected:
    UiTestScene ui;
    // Half the design resolution: 0.5 pixels per design unit.
    std::unique_ptr<render::Renderer> renderer = render::Renderer::CreateOffscreen(540, 960);

    // Clears the target and draws the fixture's scene at the fixed 540 by 960 size. A test that
    // resizes the target or uses another scene has to make these two calls itself.
    void Draw() {
        renderer->BeginFrame(Color::Black());
        UiRenderer::Draw(ui.scene, *renderer, {0, 0, 540, 960});
    }
};

TEST_F(Rendering, GroupOpacityMultipliesDownTheTree) {
    scene::Node& outer = gallery::Stretch(*ui.canvas, "Outer");
    outer.AddComponent<CanvasGroup>().SetAlpha(0.5F);
    scene::Node& inner = gallery::Stretch(outer, "Inner");
    auto& innerGroup = inner.AddComponent<CanvasGroup>();
    innerGroup.SetAlpha(0.5F);
    scene::Node& leaf =
        ui.Square(inner, "Red", {0, 0, 200, 200}, Color::FromHex(0xFF0000FF)).GetNode();
    // The two groups multiply to 0.5 * 0.5 = 0.25. With parent groups ignored, only the inner 0.5
    // counts; the flag is put back before drawing so that the pixels show the product.
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(leaf), 0.25F);
    innerGroup.SetIgnoreParentGroups(true);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(leaf), 0.5F);
    innerGroup.SetIgnoreParentGroups(false);

    Draw();
    // Red at a quarter over the background F4F5FA.
    const Rgb p = PixelAt(*renderer, 50, 50);
    // In whole numbers the blend gives red 244 + 11 / 4 = 246, green 245 * 3 / 4 = 183 and blue
    // 250 * 3 / 4 = 187. The tolerance of 2 absorbs rounding.
    EXPECT_NEAR(p.r, 0xF4 + (255 - 0xF4) / 4, 2);
    EXPECT_NEAR(p.g, 0xF5 * 3 / 4, 2);
    EXPECT_NEAR(p.b, 0xFA * 3 / 4, 2);
}

TEST_F(Rendering, RoundedCornersAreCutAndAntialiased) {
    // On the target the tile covers pixels 50 to 250 with a corner radius of 50.
    ui.Square(*ui.canvas, "Tile", {100, 100, 400, 400}, Color::Black()).SetCornerRadius(100);
    Draw();
    const Rgb corner = PixelAt(*renderer, 51, 51);  // inside the box, outside the curve
    const Rgb centre = PixelAt(*renderer, 150, 150);
    EXPECT_EQ(corner.r, 0xF4);
    EXPECT_EQ(centre.r, 0);
    // Somewhere along the diagonal through the curve the edge is partly covered.
    bool partial = false;
    // The arc is centred on pixel (100, 100) and crosses the diagonal near 100 - 50 / 1.414, about
    // 65, which this range includes. The limits shut out both the black tile and the plain
    // background of 0xF4.
    for (int i = 50; i < 80; ++i) {
        const int r = PixelAt(*renderer, i, i).r;
        partial = partial || (r > 10 && r < 0xE0);
    }
    EXPECT_TRUE(partial);
}

TEST_F(Rendering, ALabelIsRasterisedOnceAndOnlyAgainWhenItsShapeOrScaleChanges) {
    scene::Node& node = gallery::Box(*ui.canvas, "Label", {100, 100, 600, 100});
    Label& label = gallery::AddLabel(node, "LEVEL 1", 60, render::FontWeight::Bold, Color::Black(),
                                     TextAnchor::MiddleLeft);
    Draw();
    EXPECT_EQ(label.RasterisationCount(), 1U);
    EXPECT_GT(label.RenderedSize().x, 100.0F);
    // Ink: some dark pixels inside the label's rect.
    int dark = 0;
    // The label's design rect, x 100 to 700 and y 100 to 200, becomes pixels 50 to 350 and 50 to
    // 100, so row 75 runs through the middle of the text.
    for (int x = 50; x < 350; ++x) {
        dark += PixelAt(*renderer, x, 75).r < 100 ? 1 : 0;
    }
    EXPECT_GT(dark, 5);

    label.SetColor(Color::FromHex(0x007BFFFF));
    ui.Square(*ui.canvas, "Other", {900, 900, 10, 10});
    Draw();
    EXPECT_EQ(label.RasterisationCount(), 1U) << "colour and unrelated changes re-use the texture";

    label.SetText("LEVEL 2");
    Draw();
    EXPECT_EQ(label.RasterisationCount(), 2U);

    renderer->ResizeOffscreen(1080, 1920);  // the window doubled: text is made at the new size
    renderer->BeginFrame(Color::Black());
    // Draw is not used here because it would keep the old 540 by 960 area; the larger area is what
    // changes the text scale.
    UiRenderer::Draw(ui.scene, *renderer, {0, 0, 1080, 1920});
    EXPECT_EQ(label.RasterisationCount(), 3U);
}

TEST_F(Rendering, HiddenLayersAndInactiveNodesAreNotDrawn) {
    ui.Square(*ui.canvas, "Shown", {0, 0, 200, 200}, Color::Black());
    scene::Node& hidden =
        ui.Square(*ui.canvas, "Hidden", {400, 0, 200, 200}, Color::Black()).GetNode();
    hidden.SetActive(false);
    scene::Node& layer = ui.scene.CreateRoot("Layer");
    auto& canvas = layer.AddComponent<Canvas>();
    ui.Square(layer, "OnLayer", {800, 0, 200, 200}, Color::Black());
    canvas.SetEnabled(false);
    Draw();
    // The three samples are design points (100, 100), (500, 100) and (900, 100), one in each
    // square. Where a square is not drawn, the background's 0xF4 must show.
    EXPECT_EQ(PixelAt(*renderer, 50, 50).r, 0);
    EXPECT_EQ(PixelAt(*renderer, 250, 50).r, 0xF4);
    EXPECT_EQ(PixelAt(*renderer, 450, 50).r, 0xF4);
}

// What an opaque fill of the whole game area hides is not drawn; a cover that lets anything
// show through (partly transparent, rounded, not covering, clipped by a mask) hides nothing.
TEST_F(Rendering, OnlyAnOpaqueCoverOfTheWholeAreaHidesWhatLiesBeneathIt) {
    struct Case {
        const char* name;
        float groupAlpha;
        std::uint32_t colour;
        float radius;
        Rect rect;
        bool masked;
        bool hides;
    };
    const Rect whole{0, 0, 1080, 1920};
    // The near misses are as small as possible on purpose: a group at 0.99 or a colour alpha of
    // 0xFE is already enough to keep the tiles beneath.
    const Case cases[] = {
        {"opaque", 1.0F, 0x2C2C3EFF, 0, whole, false, true},
        {"larger than the area", 1.0F, 0x2C2C3EFF, 0, {-50, -50, 1180, 2020}, false, true},
        {"fading group", 0.99F, 0x2C2C3EFF, 0, whole, false, false},
        {"translucent colour", 1.0F, 0x2C2C3EFE, 0, whole, false, false},
        {"rounded", 1.0F, 0x2C2C3EFF, 24, whole, false, false},
        {"short of the bottom", 1.0F, 0x2C2C3EFF, 0, {0, 0, 1080, 1900}, false, false},
        {"inside a mask", 1.0F, 0x2C2C3EFF, 0, whole, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiTestScene scene;
        scene::Node& beneath = gallery::Stretch(*scene.canvas, "Beneath");
        for (int i = 0; i < 10; ++i) {
            scene.Square(beneath, "Tile" + std::to_string(i),
                         {static_cast<float>(i) * 100, 0, 80, 80}, Color::FromHex(0xFF0000FF));
        }
        // Created after the tiles' parent, so the cover inside it is drawn over them.
        scene::Node& holder = gallery::Stretch(*scene.canvas, "Holder");
        if (c.masked) {
            holder.AddComponent<RectMask>();
        }
        holder.AddComponent<CanvasGroup>().SetAlpha(c.groupAlpha);
        scene.Square(holder, "Cover", c.rect, Color::FromHex(c.colour)).SetCornerRadius(c.radius);
        // Drawn over the cover: always there.
        scene.Square(*scene.canvas, "Above", {500, 1000, 80, 80}, Color::FromHex(0x00FF00FF));

        // Draws the case's own scene with the fixture's renderer and returns the number of draw
        // calls.
        const auto drawCalls = [&] {
            renderer->BeginFrame(Color::Black());
            UiRenderer::Draw(scene.scene, *renderer, {0, 0, 540, 960});
            return renderer->Stats().drawCalls;
        };
        // The count without the tiles is the baseline. Subtracting it removes the calls made for
        // everything else, so the difference is 10 if the tiles were drawn and 0 if they were
        // skipped.
        beneath.SetActive(false);
        const auto without = drawCalls();
        beneath.SetActive(true);
        const auto with = drawCalls();
        // The ten tiles beneath are drawn, or not at all.
        EXPECT_EQ(with - without, c.hides ? 0U : 10U);
        // Pixel (270, 520) is design point (540, 1040), in the middle of the square above the
        // cover.
        const Rgb above = PixelAt(*renderer, 270, 520);
        EXPECT_EQ(above.g, 255);
    }
}

TEST(LayoutGroups, ARowPlacesItsChildrenAndAFrozenRowKeepsThem) {
    UiTestScene ui;
    scene::Node& row = gallery::Box(*ui.canvas, "Row", {100, 100, 700, 100});
    auto& layout = row.AddComponent<HorizontalLayoutGroup>();
    layout.SetSpacing(20);
    layout.SetPadding({10, 0, 10, 0});
    layout.SetChildAlignment(TextAnchor::MiddleCenter);
    scene::Node& a = gallery::Box(row, "A", {0, 0, 100, 50});
    scene::Node& b = gallery::Box(row, "B", {0, 0, 200, 80});
    // Bounds are read only after the layout has been brought up to date.
    ui.scene.EnsureLayout();
    // 100 + 20 + 200 = 320 wide, centred in 680 inside the padding: starts at 10 + 180.
    EXPECT_EQ(a.Transform().WorldBounds(), (Rect{290, 125, 100, 50}));
    // B follows A at 290 + 100 + 20 = 410. Its height of 80 in a row of 100 leaves 10 above it,
    // hence y 110.
    EXPECT_EQ(b.Transform().WorldBounds(), (Rect{410, 110, 200, 80}));

    layout.SetControlChildSize(true, true);
    ui.scene.EnsureLayout();
    // With the children's size under its control, the row shares out the space: (680 - 20) / 2 =
    // 330 wide and the full 100 high.
    EXPECT_EQ(a.Transform().WorldBounds(), (Rect{110, 100, 330, 100}));

    layout.SetEnabled(false);  // frozen
    // A third child would leave less room for the others if the row still arranged them, so A
    // keeping its 330 shows that the disabled group does nothing.
    gallery::Box(row, "C", {0, 0, 100, 100});
    ui.scene.EnsureLayout();
    EXPECT_EQ(a.Transform().WorldBounds(), (Rect{110, 100, 330, 100}));
}

}  // namespace
}  // namespace quendle::engine::ui

/*
 * Builds the component gallery from the source tree's assets in a headless app, then checks both
 * its picture and its behaviour. One test reads rendered pixels at places computed from the nodes'
 * bounds; the other sends SDL mouse and key events and reads the gallery's counters and labels.
 * Bounds are in canvas units, two to a window pixel, so they are halved before a pixel is read.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "engine/ui/Label.h"
#include "engine/ui/gallery/ComponentGallery.h"
#include "engine/ui/gallery/Widgets.h"
#include "support/AppTestSupport.h"
#include "support/Artifacts.h"

namespace quendle::engine::app {
namespace {

using testing::HeadlessSettings;
using testing::PixelCentre;
using testing::PushMouse;

// Gives colours an equality and, through PrintTo, which GoogleTest finds by argument lookup, a
// readable form in failure messages.
struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
    friend void PrintTo(const Rgb& c, std::ostream* os) {
        *os << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
    }
};

// Truncates the position to a whole pixel and does not check it against the surface, so callers
// must stay inside the picture. Expects 32-bit pixels with red in bits 16 to 23, green in 8 to 15
// and blue in 0 to 7.
Rgb PixelAt(const render::SdlSurfacePtr& pixels, geometry::Vector2 at) {
    const auto x = static_cast<int>(at.x);
    const auto y = static_cast<int>(at.y);
    const auto* row = static_cast<const std::uint8_t*>(pixels->pixels) + y * pixels->pitch;
    const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[x];
    return {static_cast<int>((p >> 16U) & 0xFFU), static_cast<int>((p >> 8U) & 0xFFU),
            static_cast<int>(p & 0xFFU)};
}

// Drops the alpha, which PixelAt() does not report either.
Rgb ToRgb(render::Color c) {
    return {c.R8(), c.G8(), c.B8()};
}

class Gallery : public ::testing::Test {
protected:
    App app{HeadlessSettings()};
    ui::gallery::ComponentGallery* gallery = nullptr;

    // The frame run at the end lays out and draws the gallery, so tests can use bounds and pixels
    // straight away.
    void SetUp() override {
        // The layout asset "Gallery" of the source tree, read at once.
        gallery = &ui::gallery::ComponentGallery::Build(
            app.GetScene(), app.GetEventSystem(),
            std::filesystem::path(QUENDLE_SOURCE_DIR) / "assets");
        app.RunFrame();
    }

    scene::Node& Find(const char* path) {
        scene::Node* node = app.GetScene().Find(path);
        EXPECT_NE(node, nullptr) << path;
        return *node;
    }
};

TEST_F(Gallery, RendersHeadlessWithItsComponentsWhereTheyBelong) {
    const auto file = tests::Artifacts() / "gallery.png";
    const auto error = app.SaveScreenshot(file);
    // The result holds a message on failure and is empty on success, hence the inverted check.
    ASSERT_FALSE(error) << *error;
    EXPECT_TRUE(std::filesystem::exists(file));

    const render::SdlSurfacePtr pixels = app.GetRenderer().ReadPixels();
    ASSERT_TRUE(pixels);
    // Two points close to opposite corners of the 540 by 960 window, clear of the tiles.
    EXPECT_EQ(PixelAt(pixels, {2, 2}), ToRgb(ui::gallery::Palette::Background()));
    EXPECT_EQ(PixelAt(pixels, {537, 957}), ToRgb(ui::gallery::Palette::Background()));

    // The primary button's fill at its left end (its caption is in the middle).
    scene::Node& primary = Find("Gallery/Buttons/Row/Primary");
    const auto bounds = primary.Transform().WorldBounds();
    EXPECT_EQ(PixelAt(pixels, {(bounds.x + 60) * 0.5F, bounds.Center().y * 0.5F}),
              ToRgb(ui::gallery::Palette::Accent()));
    const auto card = Find("Gallery/Buttons").Transform().WorldBounds();
    EXPECT_EQ(PixelAt(pixels, {(card.Right() - 30) * 0.5F, (card.Bottom() - 30) * 0.5F}),
              ToRgb(render::Color::White()))
        << "tiles are white";

    // The title's ink: dark pixels inside its rectangle.
    scene::Node& title = Find("Gallery/Header/Title");
    const auto r = title.Transform().WorldBounds();
    int ink = 0;
    // A step of 2 units is one pixel, so each pixel of the title is sampled once. Blue is left out
    // of the test, so dark bluish letters count as ink too.
    for (float x = r.x; x < r.Right(); x += 2) {
        for (float y = r.y; y < r.Bottom(); y += 2) {
            const Rgb p = PixelAt(pixels, {x * 0.5F, y * 0.5F});
            ink += (p.r < 120 && p.g < 120) ? 1 : 0;
        }
    }
    EXPECT_GT(ink, 200) << "the title's letters are drawn";
}

TEST_F(Gallery, TapsAndKeysDriveItsControls) {
    // Press and release go into the same frame, which is enough for a click.
    const auto tap = [&](const char* path) {
        const auto at = PixelCentre(app, Find(path));
        PushMouse(SDL_MOUSEBUTTONDOWN, at);
        PushMouse(SDL_MOUSEBUTTONUP, at);
        app.RunFrame();
    };
    tap("Gallery/Buttons/Row/Primary");
    tap("Gallery/Buttons/Row/Locked");
    EXPECT_EQ(gallery->ClickCount(), 1) << "the locked button does not count";
    EXPECT_EQ(Find("Gallery/Buttons/Counter").GetComponent<ui::Label>()->Text(), "Tapped 1 time");

    tap("Gallery/Keypad/Keys/Key4");
    tap("Gallery/Keypad/Keys/Key2");
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_7;
    SDL_PushEvent(&key);
    app.RunFrame();
    // Two taps on the keypad and one key press end up in the same text, in the order they came: 4,
    // 2, then 7.
    EXPECT_EQ(gallery->TypedText(), "427");

    tap("Gallery/Header/ShowOverlay");
    EXPECT_TRUE(Find("Gallery/Overlay").ActiveSelf());
    // Same button as before, now under the overlay: the count has to stay at 1. The overlay's own
    // Close button must still receive its tap.
    tap("Gallery/Buttons/Row/Primary");
    EXPECT_EQ(gallery->ClickCount(), 1) << "the overlay's blocker caught the tap";
    tap("Gallery/Overlay/Dialog/Close");
    EXPECT_FALSE(Find("Gallery/Overlay").ActiveSelf());
}

}  // namespace
}  // namespace quendle::engine::app

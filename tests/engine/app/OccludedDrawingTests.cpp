// A turning sunburst behind a still, opaque card: each frame is drawn from its damage, which
// leaves out what the card hides, and must have exactly the pixels of a whole redraw while
// things change beneath the card, on it, and the card itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/RadialPattern.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RadialImage.h"
#include "engine/ui/gallery/Widgets.h"
#include "support/AppTestSupport.h"

namespace quendle::engine::app {
namespace {

using testing::HeadlessSettings;
using testing::PixelCentre;

// Over a turn from 0 to 1 this gives twelve soft-edged rays. Within a wedge the angular curve is 1
// up to 0.175 and from 0.825 on, and 0 between 0.3 and 0.7; at 0.25 it is 0.25 * 8 - 1.6 = 0.4.
// The radial curve holds 1 up to radius 0.3 and fades to 0 at 0.8.
std::shared_ptr<const render::RadialPattern> Sunburst() {
    render::RadialPattern::Description d;
    d.angular = [](float turn) {
        const float wedges = turn * 12.0F;
        return std::clamp(std::fabs(wedges - std::floor(wedges) - 0.5F) * 8.0F - 1.6F, 0.0F, 1.0F);
    };
    d.radial = [](float radius) { return std::clamp(1.6F - 2.0F * radius, 0.0F, 1.0F); };
    d.color = render::Color::FromHex(0xFFFFFFC0);
    d.resolution = 256;
    return std::make_shared<const render::RadialPattern>(d);
}

// Owns the app and keeps plain pointers into its scene, so they are good just as long as app
// lives.
struct RaysBehindCard {
    App app{HeadlessSettings()};
    scene::Node* rays = nullptr;
    ui::Image* beneath = nullptr;  // drawn before the card, wholly under it
    ui::Image* card = nullptr;
    ui::Label* onCard = nullptr;

    RaysBehindCard() {
        scene::Node& canvas = app.GetScene().CreateRoot("Canvas");
        canvas.AddComponent<ui::Canvas>();
        // Small enough that a frame redrawing all of it is still drawn in parts.
        rays = &ui::gallery::Box(canvas, "Rays", {-100, 360, 1280, 1280});
        rays->AddComponent<ui::RadialImage>().SetPattern(Sunburst());
        beneath = &ui::gallery::AddImage(ui::gallery::Box(canvas, "Beneath", {400, 800, 200, 200}),
                                         render::Color::FromHex(0xC83228FF), 10);
        // Made after the rays and the square beneath, so it is painted over both. Its colour ends
        // in FF, fully opaque; with less alpha the things below would show through and could not
        // be left out of the damage.
        scene::Node& cardNode = ui::gallery::Box(canvas, "Card", {140, 560, 800, 800});
        card = &ui::gallery::AddImage(cardNode, render::Color::FromHex(0xFAFAFFFF), 48);
        onCard = &ui::gallery::AddLabel(ui::gallery::Box(cardNode, "Label", {100, 300, 600, 200}),
                                        "7", 120, render::FontWeight::Bold,
                                        render::Color::FromHex(0x2C2C3EFF),
                                        ui::TextAnchor::MiddleCenter);
        // Spends the first draw here, so the steps of the test start from a finished picture.
        app.RunFrame();
    }

    std::vector<std::uint8_t> Read() {
        const render::SdlSurfacePtr pixels = app.GetRenderer().ReadPixels();
        // Copies h * pitch bytes, with any padding at the row ends, since the surface is freed on
        // return.
        return {static_cast<const std::uint8_t*>(pixels->pixels),
                static_cast<const std::uint8_t*>(pixels->pixels) + pixels->h * pixels->pitch};
    }

    // Half-open test: a rectangle from x0 = 10 to x1 = 20 holds 10 but not 20.
    bool Damaged(geometry::Vector2 p) const {
        const auto& damage = app.Drawing().LastDamage();
        return std::any_of(damage.begin(), damage.end(), [&](const render::PixelRect& r) {
            return static_cast<float>(r.x0) <= p.x && p.x < static_cast<float>(r.x1) &&
                   static_cast<float>(r.y0) <= p.y && p.y < static_cast<float>(r.y1);
        });
    }
};

TEST(OccludedDrawing, WhatTheStillCardHidesIsNotRedrawnAndEveryFrameEqualsItsWholeRedraw) {
    RaysBehindCard s;
    const geometry::Vector2 cardCentre = PixelCentre(s.app, s.card->GetNode());
    const geometry::Vector2 beneathCentre = PixelCentre(s.app, s.beneath->GetNode());
    // This offset is in pixels while the boxes are in canvas units. It has to land past the card's
    // top edge, 400 units above its centre, yet inside the rays, so another headless size may need
    // another offset.
    const geometry::Vector2 raysAboveCard{cardCentre.x, cardCentre.y - 230.0F};
    struct Step {
        const char* name;
        void (*change)(RaysBehindCard&);
        // Expected damage at both centres: a change on the card repaints that area with what lies
        // beneath.
        bool cardRedrawn;
    };
    const Step steps[] = {
        {"the rays turn", [](RaysBehindCard&) {}, false},
        {"something beneath the card changes",
         [](RaysBehindCard& r) { r.beneath->SetColor(render::Color::FromHex(0x2050E0FF)); }, false},
        {"the label on the card changes", [](RaysBehindCard& r) { r.onCard->SetText("8"); }, true},
        {"the card is recoloured",
         [](RaysBehindCard& r) { r.card->SetColor(render::Color::FromHex(0xFFF4E0FF)); }, true},
        {"the rays turn again", [](RaysBehindCard&) {}, false},
    };
    float degrees = 0.0F;
    // Changes add up, since the steps share one scene.
    for (const Step& step : steps) {
        degrees += 2.5F;
        // The rays repeat every 30 degrees, so a turn of 2.5 gives a new picture in each step.
        s.rays->Transform().SetRotation(degrees);
        step.change(s);
        s.app.RunFrame();
        // A whole redraw would make the pixel comparison below prove nothing.
        ASSERT_FALSE(s.app.Drawing().LastWasWhole()) << step.name;
        EXPECT_TRUE(s.Damaged(raysAboveCard)) << step.name << ": the rays around the card";
        EXPECT_EQ(s.Damaged(cardCentre), step.cardRedrawn) << step.name;
        EXPECT_EQ(s.Damaged(beneathCentre), step.cardRedrawn) << step.name;
        // Must be read before DrawWholeFrame paints over the partly drawn frame.
        const std::vector<std::uint8_t> drawn = s.Read();
        s.app.DrawWholeFrame();
        EXPECT_TRUE(drawn == s.Read()) << step.name << ": differs from its whole redraw";
    }
}

}  // namespace
}  // namespace quendle::engine::app

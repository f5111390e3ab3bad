/*
 * Swipes a horizontal scroll view in simulated frames and checks where its content ends up.
 * Pointer events go in through the event system, while inertia and spring-back advance only when a
 * frame updates the scene, so tests have to run frames after a release to see motion. Position is
 * read from the content's anchored x, which falls from 0 at the start to -1200 at the far end.
 * Begin and end events are collected by the fixture as they are raised.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiTestScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputBlocker.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"

namespace quendle::engine::ui {
namespace {

using geometry::Vector2;
using testing::UiTestScene;

constexpr double Dt = 1.0 / 60.0;

class ScrollRectTest : public ::testing::Test {
protected:
    UiTestScene ui;
    ScrollRect* scroll = nullptr;
    scene::Node* content = nullptr;
    int begins = 0;
    std::vector<Vector2> ends;
    double time = 0;

    // Content 1800 wide in a viewport of 600 gives the 1200 units of travel that the expected
    // positions rest on. The closing frame brings the view up to date before a test touches it.
    void SetUp() override {
        scene::Node& viewport = gallery::Box(*ui.canvas, "Viewport", {100, 100, 600, 200});
        viewport.AddComponent<InputBlocker>();
        viewport.AddComponent<RectMask>();
        scroll = &viewport.AddComponent<ScrollRect>();
        content = &gallery::Box(viewport, "Content", {0, 0, 1800, 200});
        scroll->SetContent(content);
        scroll->OnBeginDragEvent += [this] { ++begins; };
        scroll->OnEndDragEvent += [this](Vector2 v) { ends.push_back(v); };
        Frame();
    }

    // Advances the clock by one sixtieth of a second, updates the scene and then removes nodes
    // whose destruction was requested, so they are gone before the next frame.
    void Frame() {
        time += Dt;
        ui.scene.Update({Dt, Dt, time, time, 0});
        ui.scene.FlushDestroyed();
    }

    float X() const { return content->Transform().AnchoredPosition().x; }

    /// Drags from `from` by `step` per frame for `frames` frames, then releases.
    void Swipe(Vector2 from, Vector2 step, int frames) {
        ui.events.PointerDown(-1, from);
        Vector2 at = from;
        // One move and one frame per step let the view measure a steady speed: -20 units per step
        // is -20 * 60 = -1200 units per second.
        for (int i = 0; i < frames; ++i) {
            at += step;
            ui.events.PointerMove(-1, at);
            Frame();
        }
        ui.events.PointerUp(-1, at);
    }
};

TEST_F(ScrollRectTest, ADragMovesTheContentWithTheFingerAndReportsBeginAndEnd) {
    // The finger travels 10 * -20 = -200 units, of which the drag threshold does not move the
    // content. The tolerance of 20 below is one step.
    Swipe({600, 200}, {-20, 0}, 10);
    EXPECT_EQ(begins, 1);
    ASSERT_EQ(ends.size(), 1U);
    // The drag starts once the finger is past the threshold, then follows it exactly.
    EXPECT_NEAR(X(), -200.0F + ui.events.DragThreshold() - 0.0F, 20.0F);
    EXPECT_LT(ends[0].x, -600.0F) << "about 20 units per frame at 60 fps is 1200 units/s";
    EXPECT_EQ(ends[0].y, 0.0F) << "a horizontal view has no vertical velocity";
    EXPECT_GT(scroll->HorizontalNormalizedPosition(), 0.0F);
}

TEST_F(ScrollRectTest, InertiaKeepsTheContentMovingAfterTheReleaseAndSlowsIt) {
    Swipe({600, 200}, {-20, 0}, 10);
    const float released = X();
    // Negative for motion to the left, so a slower view later has a greater value.
    const float velocity = scroll->Velocity().x;
    Frame();
    EXPECT_LT(X(), released);
    for (int i = 0; i < 10; ++i) {
        Frame();
    }
    EXPECT_LT(X(), released - 50.0F);
    EXPECT_GT(scroll->Velocity().x, velocity) << "decelerating (towards zero)";
    EXPECT_TRUE(ui.scene.IsFrameRequested()) << "a moving view keeps the loop awake";
    // Ten seconds of frames, enough for the speed to settle at exactly zero.
    for (int i = 0; i < 600; ++i) {
        Frame();
    }
    EXPECT_EQ(scroll->Velocity().x, 0.0F);
    // The earlier motion left a frame request standing. It is cleared first so that the check sees
    // only what a resting view asks for.
    ui.scene.ClearFrameRequest();
    Frame();
    EXPECT_FALSE(ui.scene.IsFrameRequested()) << "a view at rest lets the loop sleep";
}

TEST_F(ScrollRectTest, AnElasticEndGivesLessThanThePullAndSpringsBack) {
    Swipe({300, 200}, {20, 0}, 10);  // pull to the right past the start
    EXPECT_GT(X(), 0.0F);
    EXPECT_LT(X(), 200.0F - ui.events.DragThreshold()) << "rubber band";
    // Two seconds for the content to spring back to its start.
    for (int i = 0; i < 120; ++i) {
        Frame();
    }
    EXPECT_NEAR(X(), 0.0F, 0.5F);
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 0.0F, 1e-3F);
}

TEST_F(ScrollRectTest, AClampedViewNeverLeavesItsEnds) {
    scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    Swipe({300, 200}, {20, 0}, 10);
    EXPECT_FLOAT_EQ(X(), 0.0F);
    // Forty steps of -60 add up to -2400, twice the available travel, so the content has to stop
    // at -1200.
    Swipe({600, 200}, {-60, 0}, 40);
    for (int i = 0; i < 300; ++i) {
        Frame();
    }
    EXPECT_FLOAT_EQ(X(), -1200.0F);
    EXPECT_FLOAT_EQ(scroll->HorizontalNormalizedPosition(), 1.0F);
}

TEST_F(ScrollRectTest, SettingTheNormalizedPositionMovesTheContentAndStopsTheMotion) {
    scroll->SetVelocity({-3000, 0});
    // Half of the 1200 units of travel puts the content at -600, and the velocity set just before
    // must be dropped.
    scroll->SetHorizontalNormalizedPosition(0.5F);
    EXPECT_FLOAT_EQ(X(), -600.0F);
    EXPECT_FLOAT_EQ(scroll->Velocity().x, 0.0F);
    EXPECT_FLOAT_EQ(scroll->HorizontalNormalizedPosition(), 0.5F);
}

TEST_F(ScrollRectTest, ADragThatStartsOnAButtonInsideDoesNotClickIt) {
    // On screen the button covers x 150 to 350 and y 150 to 250, so the swipe from (200, 200)
    // presses it before the movement becomes a drag.
    Button& button = gallery::MakeButton(*content, "Button", {50, 50, 200, 100}, "Go",
                                         gallery::ButtonStyle::Primary);
    int clicks = 0;
    button.OnClick += [&] { ++clicks; };
    Swipe({200, 200}, {-15, 0}, 6);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(begins, 1) << "the drag went to the scroll view above the button";
    EXPECT_FALSE(button.IsPressed());
    // The swipe has shifted the content, so the layout is refreshed before the button's centre is
    // read.
    ui.scene.EnsureLayout();
    ui.Tap(button.GetNode().Transform().WorldCenter());  // wherever it has moved to
    EXPECT_EQ(clicks, 1) << "a plain tap still clicks it";
}

}  // namespace
}  // namespace quendle::engine::ui

/*
 * Steps time by hand and reads component values back to check tweens that fade or rotate UI
 * objects. The first two tests run on the fixture's own manager, moved on with Advance or Frame,
 * against nodes under a shared root. The last one hands a separate TweenManager to a headless App,
 * so the frame loop does the stepping and its idle state can be checked too.
 */
#include <gtest/gtest.h>

#include "TweenTestFixture.h"
#include "engine/app/App.h"
#include "engine/scene/Scene.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace quendle::engine::tween {
namespace {

class UiTweensTest : public testing::TweenTest {
protected:
    scene::Scene scene;
    // Initialised from scene, so it must stay declared after it: members are constructed in
    // declaration order.
    scene::Node& root = scene.CreateRoot("Screen");
};

TEST_F(UiTweensTest, FadesWriteTheGroupOpacityAndTheImageAlpha) {
    auto& group = root.AddComponent<ui::CanvasGroup>();
    group.SetAlpha(0.0F);
    auto& image = root.CreateChild("Highlight").AddComponent<ui::Image>();
    image.SetColor(render::Color{0.2F, 0.4F, 0.6F, 0.0F});

    UiTweens::Fade(group, 1.0F, 0.3).SetEase(Ease::Linear);
    UiTweens::FadeAlpha(image, 1.0F, 0.25);
    Advance(0.15);
    EXPECT_NEAR(group.Alpha(), 0.5F, 1e-3F);
    // The two steps add up to the full 0.3 s, so the end value is compared exactly and not within
    // a tolerance. The shorter 0.25 s image fade is over by now as well.
    Advance(0.15);
    EXPECT_EQ(group.Alpha(), 1.0F);
    EXPECT_EQ(image.GetColor(), (render::Color{0.2F, 0.4F, 0.6F, 1.0F}))
        << "only the alpha changes";
}

TEST_F(UiTweensTest, DestroyingAScreenObjectKillsItsTweens) {
    scene::Node& rays = root.CreateChild("Rays");
    scene::Node& layer = root.CreateChild("Layer");
    auto& group = layer.AddComponent<ui::CanvasGroup>();
    Tween spin = UiTweens::Rotate(rays, -360.0F, 20.0, RotateMode::Full)
                     .SetEase(Ease::Linear)
                     .SetLoops(2147483647);
    Tween fade = UiTweens::Fade(group, 0.0F, 1.0);
    async::Task<void> awaited = fade.ToTask(TweenCancelBehaviour::Complete);
    Advance(0.5);
    // A linear turn of -360 degrees in 20 s is -18 degrees per second, hence -9 after 0.5 s.
    EXPECT_NEAR(rays.Transform().Rotation(), -9.0F, 0.01F);

    scene.Destroy(root);  // the node holding both takes effect at the end of the frame
    EXPECT_TRUE(spin.IsActive());
    scene.FlushDestroyed();
    EXPECT_FALSE(spin.IsActive());
    EXPECT_FALSE(fade.IsActive());
    // The tweens are already inactive after the flush; the awaiting task is checked only after one
    // more frame.
    Frame();
    EXPECT_TRUE(awaited.IsCanceled()) << "an awaiter of a destroyed screen's tween stops";
    EXPECT_FALSE(tweens->HasActiveTweens());
}

TEST_F(UiTweensTest, TheAppLoopUpdatesTheTweensAndStaysAwakeWhileOneRuns) {
    app::AppSettings settings;
    settings.headless = true;
    settings.fixedTimeStep = true;
    settings.fixedDeltaTime = 0.1;
    app::App application(settings);
    TweenManager loopTweens;
    application.AddFrameUpdater(loopTweens);
    scene::Node& node = application.GetScene().CreateRoot("Faded");
    auto& group = node.AddComponent<ui::CanvasGroup>();

    UiTweens::Fade(group, 0.0F, 0.5, loopTweens).SetEase(Ease::Linear);
    application.RunFrame();
    EXPECT_FALSE(application.IsIdle()) << "a running tween keeps the loop awake";
    application.RunFrame();
    EXPECT_NEAR(group.Alpha(), 0.6F, 1e-3F);  // two frames of 0.1 s
    // Three more frames bring the total to 0.5 s, the whole duration, so the opacity must be
    // exactly zero.
    for (int i = 0; i < 3; ++i) {
        application.RunFrame();
    }
    EXPECT_EQ(group.Alpha(), 0.0F);
    application.RunFrame();
    EXPECT_FALSE(loopTweens.IsBusy());
    // Declared after the application, loopTweens is destroyed before it, so it is unregistered
    // while both still exist.
    application.RemoveFrameUpdater(loopTweens);
}

}  // namespace
}  // namespace quendle::engine::tween

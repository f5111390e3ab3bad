/*
 * Builds a win screen in code, with three boards, rays and a button, and checks what Init makes of
 * a level index and a level text. The count of numbers picks the board shown and the index gives
 * the button's caption, while the rays turn on a tween tied to the screen. The last test does
 * without the fixture and covers a panel that sets the alpha of its layers at once.
 */
#include <gtest/gtest.h>

#include <string>

#include "ScreenTestScene.h"
#include "core_game/screen/DynamicPanel.h"
#include "support/RecordingLogger.h"

namespace quendle::core_game::screen {
namespace {

using testing::FrameDriver;
namespace gallery = engine::ui::gallery;

class WinGameScreenTest : public ::testing::Test {
protected:
    FrameDriver driver;
    WinGameScreen* screen = nullptr;
    std::shared_ptr<tests::RecordingLogger> logger = std::make_shared<tests::RecordingLogger>();

    void SetUp() override {
        auto tree = std::make_unique<engine::scene::Node>("WinScreen");
        tree->Transform().SetStretch();
        auto& win = tree->AddComponent<WinGameScreen>();
        win.rectTransformRays = &gallery::Box(*tree, "Rays", {0, 0, 1080, 1080});
        win.grid3x3 = &board::testing::MakeGrid(*tree, 3);
        win.grid4x4 = &board::testing::MakeGrid(*tree, 4);
        win.grid5x5 = &board::testing::MakeGrid(*tree, 5);
        win.nextLevelButton = &testing::MakeButton(*tree, "Next", {200, 1600, 680, 160});
        win.labelNextLevelButton =
            &gallery::AddLabel(gallery::Stretch(win.nextLevelButton->GetNode(), "Caption"), "", 50,
                               engine::render::FontWeight::Bold, engine::render::Color::White());
        win.SetLogger(logger);
        screen = &win;
        driver.canvas->AddChild(std::move(tree));
    }
};

TEST_F(WinGameScreenTest, ShowsTheSolvedBoardAndTheNextLevelsNumber) {
    // Sixteen numbers make a 4x4 board. The number in the caption is the index plus one, so 0
    // gives 1.
    screen->Init(0, "!16,3,2,!13,5,10,11,8,9,6,7,12,4,15,14,!1");
    EXPECT_EQ(screen->labelNextLevelButton->Text(), "NEXT LEVEL 1");
    EXPECT_TRUE(screen->grid4x4->GetNode().ActiveSelf());
    EXPECT_FALSE(screen->grid3x3->GetNode().ActiveSelf());
    EXPECT_FALSE(screen->grid5x5->GetNode().ActiveSelf());
    EXPECT_EQ(screen->CurrentGrid()->cells[0]->label->Text(), "16");
    EXPECT_EQ(screen->CurrentGrid()->cells[15]->label->Text(), "1");
    // The last cell is !1, editable in the level text, yet the win screen shows it in the given
    // colour.
    EXPECT_EQ(screen->CurrentGrid()->cells[15]->label->GetColor(),
              screen->CurrentGrid()->cells[15]->givenTextColor);
}

TEST_F(WinGameScreenTest, TheRaysTurnOnceEveryTwentySecondsUntilTheScreenGoes) {
    screen->Init(4, "2,7,6,9,!5,1,4,3,8");
    EXPECT_EQ(screen->labelNextLevelButton->Text(), "NEXT LEVEL 5");
    driver.Advance(5.0);
    // A turn takes 20 seconds, so 5 seconds are a quarter, -90 degrees. After 25 seconds the angle
    // is again -90 and not -450.
    EXPECT_NEAR(screen->rectTransformRays->Transform().Rotation(), -90.0f, 1.0f);
    driver.Advance(20.0);
    EXPECT_NEAR(screen->rectTransformRays->Transform().Rotation(), -90.0f, 1.0f)
        << "each loop starts over from 0";
    EXPECT_TRUE(screen->RaysTween().IsActive());

    // The tween handle is copied first, since the screen can't be asked for it once destroyed.
    engine::tween::Tween rays = screen->RaysTween();
    driver.scene.Destroy(screen->GetNode());
    driver.Frame();
    driver.Frame();
    EXPECT_FALSE(rays.IsActive()) << "tied to the screen";
    EXPECT_FALSE(driver.tweens.HasActiveTweens());
}

TEST_F(WinGameScreenTest, TheButtonRaisesNextLevelButtonClick) {
    int clicks = 0;
    // The scoped subscription needs a name to last until the end of the test; as it is declared
    // after clicks, it ends before the counter it refers to.
    auto subscription = screen->NextLevelButtonClick.SubscribeScoped([&] { ++clicks; });
    screen->Init(1, "2,7,6,9,!5,1,4,3,8");
    driver.Tap(screen->nextLevelButton->GetNode());
    EXPECT_EQ(clicks, 1);
}

TEST_F(WinGameScreenTest, AnUnknownSizeIsLoggedAndLeavesNoBoard) {
    // Four numbers give size 2, which has no board. Init still sets the caption.
    screen->Init(1, "1,2,3,4");
    EXPECT_EQ(screen->CurrentGrid(), nullptr);
    EXPECT_FALSE(screen->grid3x3->GetNode().ActiveSelf());
    ASSERT_EQ(logger->Lines().size(), 1u);
    EXPECT_EQ(logger->Lines()[0].message, "Unknown level size in win screen with value 2");
    EXPECT_EQ(screen->labelNextLevelButton->Text(), "NEXT LEVEL 2");
}

TEST(DynamicPanelTest, ShowAndHideSetEveryLayerAtOnce) {
    FrameDriver driver;
    auto& panel = driver.canvas->AddComponent<DynamicPanel>();
    auto& a = gallery::Stretch(*driver.canvas, "A").AddComponent<engine::ui::CanvasGroup>();
    auto& b = gallery::Stretch(*driver.canvas, "B").AddComponent<engine::ui::CanvasGroup>();
    // One layer starts part way, so Show has to overwrite its value, not just keep it.
    a.SetAlpha(0.3f);
    panel.dynamicPanels = {&a, &b};
    panel.Show();
    EXPECT_FLOAT_EQ(a.Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(b.Alpha(), 1.0f);
    panel.Hide();
    EXPECT_FLOAT_EQ(a.Alpha(), 0.0f);
    EXPECT_FLOAT_EQ(b.Alpha(), 0.0f);
    EXPECT_FALSE(driver.tweens.HasActiveTweens());
}

}  // namespace
}  // namespace quendle::core_game::screen

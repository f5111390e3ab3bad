/*
 * Drives a tutorial popup with simulated pointer events and frames, then checks the slide, tip
 * text and dots it shows. The fixture puts a popup built in code on the driver's canvas; a test
 * calls Init with a board size, drags the current scroller and lets time pass. A release with
 * speed docks to a neighbouring slide, while one at rest stays where it is. The last test needs no
 * popup and checks the tiles of a single slide picture.
 */
#include <gtest/gtest.h>

#include <string>

#include "ScreenTestScene.h"
#include "core_game/tutorial/TutorialSlidePicture.h"
#include "core_game/tutorial/TutorialSlides.h"

namespace quendle::core_game::tutorial {
namespace {

using screen::testing::FrameDriver;

class TutorialPopupTest : public ::testing::Test {
protected:
    FrameDriver driver;
    TutorialPopup* popup = nullptr;

    void SetUp() override {
        auto tree = std::make_unique<engine::scene::Node>("Screen");
        tree->Transform().SetStretch();
        // The pointer is taken while tree still owns the nodes: the move below leaves tree empty,
        // and the popup lives on under the canvas.
        popup = &screen::testing::MakeTutorial(*tree);
        driver.canvas->AddChild(std::move(tree));
        popup->GetNode().SetActive(true);
    }

    std::vector<bool> ActiveDots() const {
        std::vector<bool> active;
        for (const auto& point : popup->points) {
            active.push_back(point->GetNode().ActiveSelf());
        }
        return active;
    }

    /// A finger dragging the current slides by `dx` units over `frames` frames, then lifting.
    void Swipe(float dx, int frames) {
        engine::scene::Node& view = popup->CurrentScroller()->GetNode();
        // The centre is a world position, so layout must have run before it is read; Init may just
        // have switched the content shown.
        driver.scene.EnsureLayout();
        auto at = view.Transform().WorldCenter();
        driver.events.PointerDown(-1, at);
        for (int i = 1; i <= frames; ++i) {
            // Equal steps set the release speed: -120 over 8 frames is 15 units left per frame.
            // Pointer id -1 stays the same from down to up, so the events form one gesture.
            at.x += dx / static_cast<float>(frames);
            driver.events.PointerMove(-1, at);
            driver.Frame();
        }
        driver.events.PointerUp(-1, at);
        driver.Frame();  // the released view starts its snap in the next update
    }

    // Runs from 0 at the first slide to 1 at the last. The six slides of size 4 have five steps
    // between them, so slide 1 lies at 0.2.
    float Position() const {
        return popup->CurrentScroller()->scrollRect->HorizontalNormalizedPosition();
    }
};

TEST_F(TutorialPopupTest, InitShowsTheSizesSlidesFromTheFirstWithOneDotPerSlide) {
    popup->Init(4);
    EXPECT_TRUE(popup->content4x4->ActiveSelf());
    EXPECT_FALSE(popup->content3x3->ActiveSelf());
    EXPECT_EQ(ActiveDots(), (std::vector<bool>{true, true, true, true, true, true}));
    EXPECT_EQ(popup->points[0]->image->GetColor(), popup->points[0]->activeColor);
    EXPECT_EQ(popup->points[1]->image->GetColor(), popup->points[1]->inactiveColor);
    EXPECT_EQ(popup->description->Text(), "In 4x4 magic square the sum is 34.");

    popup->Init(3);
    // Init runs again on the same popup, so dots left on by size 4 must go off: two slides use the
    // first two of the six points.
    EXPECT_EQ(ActiveDots(), (std::vector<bool>{true, true, false, false, false, false}));
    EXPECT_EQ(popup->points[0]->image->GetColor(), popup->points[0]->activeColor);
    EXPECT_EQ(popup->description->Text(), "In 3x3 magic square the sum is 15.");

    popup->Init(5);
    EXPECT_EQ(ActiveDots(), (std::vector<bool>(6, false))) << "one slide shows no dots";
    EXPECT_EQ(popup->description->Text(), "In 5x5 magic square the sum is 65.");

    popup->Init(7);
    EXPECT_FALSE(popup->content3x3->ActiveSelf()) << "no content for an unknown size";
    EXPECT_EQ(popup->CurrentScroller(), popup->scroller3x3.Get()) << "but the 3x3 slides drive it";
}

TEST_F(TutorialPopupTest, ASlowSwipeSnapsToTheNextSlideAndBackAndUpdatesTipAndDots) {
    popup->Init(4);
    Swipe(-120, 8);  // 15 units a frame: slow
    EXPECT_TRUE(popup->CurrentScroller()->IsDocking());
    EXPECT_TRUE(popup->CurrentScroller()->scrollBlocker->RaycastTarget()) << "touches are blocked";
    driver.Advance(TutorialScroller::DockingDurationScroll + 2 * FrameDriver::Step);
    EXPECT_FALSE(popup->CurrentScroller()->IsDocking());
    EXPECT_FALSE(popup->CurrentScroller()->scrollBlocker->RaycastTarget());
    EXPECT_FLOAT_EQ(Position(), 0.2f);
    EXPECT_EQ(popup->CurrentScroller()->ActiveSlide(), 1);
    EXPECT_EQ(popup->description->Text(),
              "In 4x4 magic square the sum of corner numbers must be 34.");
    EXPECT_EQ(popup->points[1]->image->GetColor(), popup->points[1]->activeColor);
    EXPECT_EQ(popup->points[0]->image->GetColor(), popup->points[0]->inactiveColor);

    Swipe(-100, 8);
    driver.Advance(0.5);
    EXPECT_EQ(popup->CurrentScroller()->ActiveSlide(), 2);
    Swipe(60, 6);
    driver.Advance(0.5);
    EXPECT_EQ(popup->CurrentScroller()->ActiveSlide(), 1) << "a small drag right goes back one";
    EXPECT_NEAR(Position(), 0.2f, 1e-6f);

    popup->Init(3);
    // Going to size 3 leaves the hidden 4x4 scroller at 0.2, which shows that the 0 below comes
    // from the next Init(4).
    EXPECT_FLOAT_EQ(popup->scroller4x4->scrollRect->HorizontalNormalizedPosition(), 0.2f);
    popup->Init(4);
    EXPECT_FLOAT_EQ(Position(), 0.0f) << "each showing starts at slide 0";
    EXPECT_EQ(popup->description->Text(), "In 4x4 magic square the sum is 34.");
}

TEST_F(TutorialPopupTest, AReleaseWithoutVelocityDoesNotSnap) {
    popup->Init(4);
    engine::scene::Node& view = popup->CurrentScroller()->GetNode();
    driver.scene.EnsureLayout();
    auto at = view.Transform().WorldCenter();
    driver.events.PointerDown(-1, at);
    for (int i = 0; i < 6; ++i) {
        // Six moves of 15 units make 90 in total, which leaves the view between slides 0 and 1, as
        // the bounds at the end confirm.
        at.x -= 15;
        driver.events.PointerMove(-1, at);
        driver.Frame();
    }
    for (int i = 0; i < 30; ++i) {
        driver.Frame();  // the finger rests: the velocity decays to nothing
    }
    // What is left of the speed is cleared before the finger lifts, because a release with speed
    // starts docking.
    popup->CurrentScroller()->scrollRect->StopMovement();
    driver.events.PointerUp(-1, at);
    const float released = Position();
    driver.Advance(1.0);
    EXPECT_FLOAT_EQ(Position(), released);
    EXPECT_GT(released, 0.0f);
    EXPECT_LT(released, 0.2f);
    EXPECT_FALSE(popup->CurrentScroller()->IsDocking());
}

TEST(TutorialSlidePictureTest, DrawsTheBoardOfItsSlideWithRoundOddAndSquareEvenTiles) {
    FrameDriver driver;
    auto tree = std::make_unique<engine::scene::Node>("Slide");
    tree->Transform().SetPivot({0, 0});
    // The area is taller than wide, so comparing a tile's width with its height shows that tiles
    // stay square and don't stretch with it.
    tree->Transform().SetFixed({0, 0}, {0, 0}, {700, 800});
    auto& picture = tree->AddComponent<TutorialSlidePicture>();
    picture.size = 4;
    picture.slide = 5;
    driver.canvas->AddChild(std::move(tree));
    driver.scene.EnsureLayout();

    const auto& slide = TutorialSlides::Picture(4, 5);
    ASSERT_EQ(picture.Tiles().size(), 16u);
    EXPECT_EQ(picture.Caption()->Text(), slide.Caption);
    for (std::size_t i = 0; i < 16; ++i) {
        auto* tile = picture.Tiles()[i].Get();
        const float side = tile->GetNode().Transform().Size().x;
        EXPECT_NEAR(tile->GetNode().Transform().Size().y, side, 0.01f);
        EXPECT_GT(side, 100.0f);
        const bool odd = slide.Numbers[i] % 2 != 0;
        // Both directions are tested: an odd number needs a radius of exactly half the side, a
        // full circle, and an even one must not have it.
        EXPECT_EQ(tile->CornerRadius() == side * 0.5f, odd) << "tile " << i;
        EXPECT_EQ(tile->GetNode().Child(0).GetComponent<engine::ui::Label>()->Text(),
                  std::to_string(slide.Numbers[i]));
    }
}

}  // namespace
}  // namespace quendle::core_game::tutorial

/*
 * Asks the test scene which node lies under a point and compares the answer with the expected one.
 * Two overlapping squares serve as the base, and single tests then change sibling order,
 * visibility, canvas sorting, masking or rotation. The answer is the topmost node that accepts
 * hits, or null when there is none.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"

namespace quendle::engine::ui {
namespace {

using testing::UiTestScene;

// The squares share the region from 200 to 400 on both axes. So (250, 250) lies in both, (150,
// 150) only in the lower one and (50, 50) in neither.
class HitTest : public ::testing::Test {
protected:
    UiTestScene ui;
    scene::Node* under = nullptr;
    scene::Node* over = nullptr;

    void SetUp() override {
        under = &ui.Square(*ui.canvas, "Under", {100, 100, 300, 300}).GetNode();
        over = &ui.Square(*ui.canvas, "Over", {200, 200, 300, 300}).GetNode();
    }
};

TEST_F(HitTest, TheLaterSiblingIsDrawnOnTopAndHitFirst) {
    EXPECT_EQ(ui.HitAt({250, 250}), over);
    EXPECT_EQ(ui.HitAt({150, 150}), under);
    EXPECT_EQ(ui.HitAt({50, 50}), nullptr);
    over->SetAsFirstSibling();
    EXPECT_EQ(ui.HitAt({250, 250}), under);
}

TEST_F(HitTest, InactiveHiddenAndPassThroughObjectsAreSkipped) {
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"inactive", [&] { over->SetActive(false); }},
        {"not a raycast target", [&] { over->GetComponent<Image>()->SetRaycastTarget(false); }},
        {"graphic disabled", [&] { over->GetComponent<Image>()->SetEnabled(false); }},
        {"group lets raycasts through",
         [&] { over->AddComponent<CanvasGroup>().SetBlocksRaycasts(false); }},
    };
    for (const Case& c : cases) {
        // A new scene per case keeps one change from affecting the next. The lambdas reach the
        // node through the fixture's member when they are called, so pointing that member at the
        // local square redirects them.
        UiTestScene local;
        under = &local.Square(*local.canvas, "Under", {100, 100, 300, 300}).GetNode();
        over = &local.Square(*local.canvas, "Over", {200, 200, 300, 300}).GetNode();
        c.change();
        EXPECT_EQ(local.HitAt({250, 250}), under) << c.what;
    }
}

TEST_F(HitTest, AnInvisibleButBlockingGroupStillCatchesTaps) {
    over->AddComponent<CanvasGroup>().SetAlpha(0.0F);
    EXPECT_EQ(ui.HitAt({250, 250}), over);
}

TEST_F(HitTest, AHigherCanvasLayerIsHitFirstWhateverTheTreeOrder) {
    scene::Node& popup = ui.scene.CreateRoot("Popup");
    auto& popupCanvas = popup.AddComponent<Canvas>();
    auto& raycaster = popup.AddComponent<GraphicRaycaster>();
    // The card spans 220 to 270 on both axes, wholly within the upper square, so (230, 230) always
    // has both as candidates.
    scene::Node& card = ui.Square(popup, "Card", {220, 220, 50, 50}).GetNode();
    popup.SetAsFirstSibling();  // earlier in the tree than the main canvas
    EXPECT_EQ(ui.HitAt({230, 230}), over) << "same sorting order: tree order decides";

    popupCanvas.SetSortingOrder(5);
    EXPECT_EQ(ui.HitAt({230, 230}), &card);

    raycaster.SetEnabled(false);
    EXPECT_EQ(ui.HitAt({230, 230}), over) << "input receiver off: the layer ignores taps";
    raycaster.SetEnabled(true);
    popupCanvas.SetEnabled(false);
    EXPECT_EQ(ui.HitAt({230, 230}), over) << "layer off: neither drawn nor hit";
}

TEST_F(HitTest, ARectMaskClipsHitsOnItsContent) {
    scene::Node& viewport = gallery::Box(*ui.canvas, "Viewport", {600, 600, 100, 100});
    viewport.AddComponent<RectMask>();
    // The content reaches from x 600 to 1000 but the viewport ends at 700, so (750, 650) is on the
    // content and still outside the mask.
    scene::Node& content = ui.Square(viewport, "Content", {0, 0, 400, 100}).GetNode();
    EXPECT_EQ(ui.HitAt({650, 650}), &content);
    EXPECT_EQ(ui.HitAt({750, 650}), nullptr) << "outside the mask";
}

TEST_F(HitTest, RotatedObjectsAreHitInTheirOwnSpace) {
    scene::Node& bar = ui.Square(*ui.canvas, "Bar", {700, 1000, 300, 40}).GetNode();
    bar.Transform().SetPivot({0.5F, 0.5F});
    bar.Transform().SetFixed({0, 0}, {850, 1020}, {300, 40});
    // A quarter turn about the centre (850, 1020) makes the bar cover x 830 to 870 and y 870 to
    // 1170. The first point is hit only because of the turn; the second would have been hit only
    // without it.
    bar.Transform().SetRotation(90);
    EXPECT_EQ(ui.HitAt({850, 1140}), &bar);
    EXPECT_EQ(ui.HitAt({980, 1020}), nullptr);
}

}  // namespace
}  // namespace quendle::engine::ui

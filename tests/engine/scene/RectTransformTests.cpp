/*
 * Checks how nodes get their place on a 1080 x 1920 design area and how a camera maps that area to
 * pixels. Setters on a transform only mark the layout as dirty; EnsureLayout then computes the
 * rectangles, so the tests call it between changing a transform and reading its world bounds. The
 * camera test needs no layout, as its mapping follows from the orthographic size and the viewport.
 */
#include <gtest/gtest.h>

#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace quendle::engine::scene {
namespace {

using geometry::Rect;
using geometry::Vector2;

// Compares with a small tolerance because anchors, scale and rotation go through float arithmetic.
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3F);
    EXPECT_NEAR(actual.y, expected.y, 1e-3F);
    EXPECT_NEAR(actual.width, expected.width, 1e-3F);
    EXPECT_NEAR(actual.height, expected.height, 1e-3F);
}

TEST(RectTransform, AnchorsOffsetsAndPivotPlaceTheRectangleInItsParent) {
    Scene scene;  // 1080 x 1920
    Node& root = scene.CreateRoot("Root");
    Node& stretched = root.CreateChild("Stretched");
    // The arguments are insets from the left, top, right and bottom: 1080 - 40 - 60 = 980 wide and
    // 1920 - 100 - 20 = 1800 high.
    stretched.Transform().SetStretch(40, 100, 60, 20);
    Node& fixed = stretched.CreateChild("Fixed");
    fixed.Transform().SetPivot({0.5F, 0.0F});
    fixed.Transform().SetFixed({0.5F, 0.0F}, {0, 30}, {200, 80});
    Node& corner = stretched.CreateChild("Corner");
    corner.Transform().SetPivot({1, 1});
    // The anchor is the parent's lower right corner, (1020, 1900). The offset puts the pivot at
    // (1010, 1890), and as the pivot is the node's own lower right corner, the node starts 50
    // before it, at (960, 1840).
    corner.Transform().SetFixed({1, 1}, {-10, -10}, {50, 50});
    scene.EnsureLayout();

    ExpectRect(stretched.Transform().WorldBounds(), {40, 100, 980, 1800});
    ExpectRect(fixed.Transform().WorldBounds(), {40 + 490 - 100, 130, 200, 80});
    ExpectRect(corner.Transform().WorldBounds(), {1020 - 60, 1900 - 60, 50, 50});
}

TEST(RectTransform, OffsetsMoveOneEdgeAndKeepTheOther) {
    Scene scene;
    Node& node = scene.CreateRoot("Root").CreateChild("N");
    node.Transform().SetStretch();
    node.Transform().SetOffsetMin({100, 200});
    // The maximum offset is negative to move inwards: the width is 1080 - 100 - 50 = 930.
    node.Transform().SetOffsetMax({-50, -25});
    scene.EnsureLayout();
    ExpectRect(node.Transform().WorldBounds(), {100, 200, 1080 - 150, 1920 - 225});
    EXPECT_EQ(node.Transform().OffsetMin(), (Vector2{100, 200}));
    EXPECT_EQ(node.Transform().OffsetMax(), (Vector2{-50, -25}));
}

TEST(RectTransform, ScaleAndRotationTurnAboutThePivotAndCarryChildren) {
    Scene scene;
    Node& parent = scene.CreateRoot("Root").CreateChild("Parent");
    parent.Transform().SetFixed({0, 0}, {500, 500}, {200, 100});  // pivot at the centre
    parent.Transform().SetScale(0.5F);
    // Left at its defaults, the child fills its parent and so must show the same scaled bounds.
    Node& child = parent.CreateChild("Child");
    scene.EnsureLayout();
    ExpectRect(parent.Transform().WorldBounds(), {450, 475, 100, 50});
    ExpectRect(child.Transform().WorldBounds(), {450, 475, 100, 50});

    parent.Transform().SetScale(1.0F);
    parent.Transform().SetRotation(90);
    scene.EnsureLayout();
    ExpectRect(parent.Transform().WorldBounds(), {450, 400, 100, 200});
    // After the quarter turn the 200-unit side runs vertically. A point 90 below the pivot is
    // within its half of 100, but one 90 to the right is past the half height of 50.
    const Vector2 local = parent.Transform().WorldToLocal({500, 590});
    EXPECT_TRUE(parent.Transform().LocalRect().Contains(local));
    EXPECT_FALSE(
        parent.Transform().LocalRect().Contains(parent.Transform().WorldToLocal({590, 500})));
}

// Setting an equal value must not cost a new layout; only a real change raises the flag again.
TEST(RectTransform, LayoutIsRecomputedOnlyWhenSomethingChanged) {
    Scene scene;
    Node& node = scene.CreateRoot("Root");
    scene.EnsureLayout();
    EXPECT_FALSE(scene.IsLayoutDirty());
    node.Transform().SetAnchoredPosition({0, 0});  // unchanged value
    EXPECT_FALSE(scene.IsLayoutDirty());
    node.Transform().SetAnchoredPosition({5, 0});
    EXPECT_TRUE(scene.IsLayoutDirty());
    EXPECT_TRUE(scene.IsDirty());
}

// The orthographic size is half the visible height: 960 / (2 * 960) = 0.5 pixels per unit, and 960
// / (2 * 1200) = 0.4. The design centre stays at the viewport's centre either way.
TEST(Camera, OrthographicSizeScalesTheViewAroundItsCentre) {
    Scene scene;
    auto& camera = scene.CreateRoot("Camera").AddComponent<Camera>();
    const Rect viewport{0, 0, 540, 960};
    EXPECT_FLOAT_EQ(camera.OrthographicSize(), 960.0F);
    EXPECT_FLOAT_EQ(camera.PixelsPerUnit(viewport), 0.5F);
    EXPECT_EQ(camera.DesignToPixels(viewport).Apply({540, 960}), (Vector2{270, 480}));
    EXPECT_EQ(camera.DesignToPixels(viewport).Apply({0, 0}), (Vector2{0, 0}));

    camera.SetOrthographicSize(1200.0F);  // a constant-width camera on a taller screen
    EXPECT_FLOAT_EQ(camera.PixelsPerUnit(viewport), 0.4F);
    EXPECT_EQ(camera.DesignToPixels(viewport).Apply({540, 960}), (Vector2{270, 480}));
    EXPECT_EQ(scene.MainCamera(), &camera);
    EXPECT_THROW(camera.SetOrthographicSize(0.0F), std::invalid_argument);
}

}  // namespace
}  // namespace quendle::engine::scene

/*
 * Puts the screen helpers into small scenes and checks the sizes, positions and anchors they leave
 * behind, then checks the native heap reserve and the cheat redirectors, which need no scene. The
 * scene tests go through Live, which configures a node while it is detached and then adds it as a
 * root. Where a helper depends on the screen, the screen is set on the scene before that, because
 * the helper does its work when it becomes live. Vertical coordinates grow downward, so the top
 * edge has the smaller y.
 */
#include <gtest/gtest.h>
#include <malloc.h>

#include <memory>
#include <stdexcept>

#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "utils/cheats/DevCheatRedirector.h"
#include "utils/cheats/EmptyCheatRedirector.h"
#include "utils/native_heap/NativeHeapControl.h"
#include "utils/screen/CameraConstantWidth.h"
#include "utils/screen/RectDrawer.h"
#include "utils/screen/RectTransformExtensions.h"
#include "utils/screen/SafeArea.h"
#include "utils/screen/SafeAreaPosition.h"

namespace quendle::utils::screen {
namespace {

using engine::geometry::Rect;
using engine::geometry::Vector2;
using engine::scene::Node;
using engine::scene::Scene;
using engine::scene::ScreenInfo;

// Takes the safe area in pixels, in the same units as the width and height.
ScreenInfo Screen(int width, int height, Rect safeArea) {
    ScreenInfo screen;
    screen.width = width;
    screen.height = height;
    screen.safeArea = safeArea;
    return screen;
}

/// Adds a component to a detached node (fields set first), then makes it live in `scene`.
template <class T, class Configure>
T& Live(Scene& scene, Configure configure) {
    auto node = std::make_unique<Node>("Helper");
    auto& component = node->AddComponent<T>();
    // The callback gets the node as well, so it can place the transform or add components the
    // helper relies on before anything becomes live.
    configure(*node, component);
    scene.AddRoot(std::move(node));
    return component;
}

TEST(CameraConstantWidth, RaisesTheSizeOnlyOnScreensNarrowerThanTheTarget) {
    struct Case {
        int width;
        int height;
        float expected;
    };
    // The size is half the visible height. At 1080 x 1920 a size of 5 shows a half width of 5 *
    // 0.5625 = 2.8125. At 1080 x 2400 the aspect is 0.45, so keeping that width takes 2.8125 /
    // 0.45 = 6.25. The aspect of 0.75 in the last case is wider than the target and leaves 5.
    for (const Case& c :
         {Case{1080, 2400, 6.25F}, Case{1080, 1920, 5.0F}, Case{1200, 1600, 5.0F}}) {
        Scene scene;
        scene.SetScreen(Screen(c.width, c.height,
                               {0, 0, static_cast<float>(c.width), static_cast<float>(c.height)}));
        engine::scene::Camera* camera = nullptr;
        auto& helper = Live<CameraConstantWidth>(scene, [&](Node& node, CameraConstantWidth&) {
            // Added while the node is detached, so the camera and its size of 5 are in place when
            // the helper becomes live.
            camera = &node.AddComponent<engine::scene::Camera>();
            camera->SetOrthographicSize(5.0F);
        });
        // The starting size stays available even when the camera's own size has been raised.
        EXPECT_FLOAT_EQ(helper.InitialSize(), 5.0F);
        EXPECT_FLOAT_EQ(camera->OrthographicSize(), c.expected) << c.width << "x" << c.height;
    }
}

TEST(SafeAreaPosition, MovesByTheWholePixelsOfItsSideOnce) {
    // A 1080 x 1920 screen (one design unit per pixel) with a notch of 89.5 pixels at the top,
    // 40.7 at the bottom, 12 at the left and 20 at the right.
    const Rect safe{12, 89.5F, 1080 - 12 - 20, 1920 - 89.5F - 40.7F};
    struct Case {
        SafeAreaPosition::Offset offset;
        Vector2 moved;
    };
    // The fraction of the inset is dropped before the sign is applied: 89.5 gives 89 and 40.7
    // gives -40, where rounding down after negation would give -41. Top and left push in the
    // positive direction, bottom and right in the negative.
    for (const Case& c : {Case{SafeAreaPosition::Offset::Top, {0, 89}},
                          Case{SafeAreaPosition::Offset::Bottom, {0, -40}},
                          Case{SafeAreaPosition::Offset::Left, {12, 0}},
                          Case{SafeAreaPosition::Offset::Right, {-20, 0}}}) {
        Scene scene;
        scene.SetScreen(Screen(1080, 1920, safe));
        auto& helper = Live<SafeAreaPosition>(scene, [&](Node& node, SafeAreaPosition& h) {
            h.offset = c.offset;
            node.Transform().SetAnchoredPosition({100, 100});
        });
        const Vector2 position = helper.GetNode().Transform().AnchoredPosition();
        EXPECT_FLOAT_EQ(position.x, 100 + c.moved.x) << static_cast<int>(c.offset);
        EXPECT_FLOAT_EQ(position.y, 100 + c.moved.y) << static_cast<int>(c.offset);
    }

    Scene scene;
    scene.SetScreen(Screen(1080, 1920, safe));
    EXPECT_THROW(Live<SafeAreaPosition>(scene,
                                        [](Node&, SafeAreaPosition& h) {
                                            // Outside the four offsets used above. Setting the
                                            // field does not throw, so the exception comes from
                                            // making the node live and passes out through Live.
                                            h.offset = static_cast<SafeAreaPosition::Offset>(7);
                                        }),
                 std::out_of_range);
}

TEST(SafeArea, MovesTheChosenEdgesOfItsAnchorsToTheSafeArea) {
    Scene scene;
    scene.SetScreen(Screen(1000, 2000, {10, 100, 960, 1800}));  // 100 at the top and the bottom
    auto& both = Live<SafeArea>(scene, [](Node& node, SafeArea& h) {
        h.top = true;
        h.bottom = true;
        node.Transform().SetAnchors({0, 0}, {1, 1});
    });
    const auto& rect = both.GetNode().Transform();
    // The anchors are fractions of the screen: 10 / 1000 = 0.01 and 100 / 2000 = 0.05 for the
    // minimum, (10 + 960) / 1000 = 0.97 and (100 + 1800) / 2000 = 0.95 for the maximum. The
    // horizontal anchors move too, although only top and bottom were chosen.
    EXPECT_FLOAT_EQ(rect.AnchorMin().x, 0.01F);
    EXPECT_FLOAT_EQ(rect.AnchorMin().y, 0.05F);
    EXPECT_FLOAT_EQ(rect.AnchorMax().x, 0.97F);
    EXPECT_FLOAT_EQ(rect.AnchorMax().y, 0.95F);

    auto& topOnly = Live<SafeArea>(scene, [](Node& node, SafeArea& h) {
        h.top = true;
        node.Transform().SetAnchors({0, 0}, {1, 1});
    });
    EXPECT_FLOAT_EQ(topOnly.GetNode().Transform().AnchorMin().y, 0.05F);
    // The bottom edge was not chosen, so it keeps the anchor it was given.
    EXPECT_FLOAT_EQ(topOnly.GetNode().Transform().AnchorMax().y, 1.0F);
}

TEST(RectDrawer, RemovesItselfAndTheWorldRectSpansTheCorners) {
    Scene scene;
    auto& drawer = Live<RectDrawer>(scene, [](Node& node, RectDrawer&) {
        node.Transform().SetFixed({0, 0}, {100, 200}, {300, 400});
        // With the pivot at the corner, the position is the corner of the rectangle itself. A
        // centred pivot would put the left edge at 100 - 150 = -50.
        node.Transform().SetPivot({0, 0});
    });
    // Taken before the flush, because the drawer is gone afterwards and its reference must not be
    // used again.
    Node& node = drawer.GetNode();
    scene.FlushDestroyed();
    EXPECT_EQ(node.GetComponent<RectDrawer>(), nullptr);
    // The world rectangle is read from the laid-out transform, so the layout has to be brought up
    // to date first.
    scene.EnsureLayout();
    const Rect world = RectTransformExtensions::GetWorldRect(node.Transform());
    EXPECT_FLOAT_EQ(world.width, 300);
    EXPECT_FLOAT_EQ(world.height, 400);
    EXPECT_FLOAT_EQ(world.x, 100);
    EXPECT_FLOAT_EQ(world.y, 200);
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
// The feature test is nested inside its own check because a preprocessor that lacks __has_feature
// cannot parse a call to it, even behind a false condition on the same line.
#define QUENDLE_TEST_SANITIZER_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// Defining the macro a second time with the same value is allowed, so a compiler that meets both
// conditions still builds.
#define QUENDLE_TEST_SANITIZER_ALLOCATOR 1
#endif

TEST(NativeHeapControl, KeepsTheReserveInTheHeap) {
#if defined(__GLIBC__) && !defined(QUENDLE_TEST_SANITIZER_ALLOCATOR)
    ASSERT_TRUE(native_heap::NativeHeapControl::ReserveMemory(10 * 1048576LL));
#if !defined(__clang__)
    const struct mallinfo2 info = mallinfo2();
    // The arena figure counts the heap space held by the allocator, including free space, so the
    // reserve shows without being used. Earlier allocations count as well, hence at least 10 MiB
    // and not exactly that.
    EXPECT_GE(info.arena, 10U * 1048576U);
#endif
#else
    // A sanitizer's allocator takes the place of glibc's and has no heap padding to set: the
    // reserve is refused, never reported as done.
    EXPECT_FALSE(native_heap::NativeHeapControl::ReserveMemory(10 * 1048576LL));
#endif
}

TEST(CheatRedirectors, OnlyTheDevelopersOneHidesTheInterface) {
    cheats::DevCheatRedirector dev;
    int hidden = 0;
    int shown = 0;
    // Counts notifications, while IsUIHidden reports the state, so both effects of a request are
    // checked.
    dev.HideUI().Subscribe([&] { ++hidden; });
    dev.ShowUI().Subscribe([&] { ++shown; });
    dev.RequestHideUI();
    EXPECT_TRUE(dev.IsUIHidden());
    dev.RequestShowUI();
    EXPECT_FALSE(dev.IsUIHidden());
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(shown, 1);

    cheats::EmptyCheatRedirector product;
    // Shares the counter with the first redirector, so a notification from this one would raise it
    // to 2.
    product.HideUI().Subscribe([&] { ++hidden; });
    product.RequestHideUI();
    EXPECT_FALSE(product.IsUIHidden());
    EXPECT_EQ(hidden, 1);
}

}  // namespace
}  // namespace quendle::utils::screen

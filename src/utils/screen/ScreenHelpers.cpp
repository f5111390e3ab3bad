/*
 * One-shot screen adjustments that run when a component awakes: anchoring to or shifting by the
 * safe area, widening a camera's view, and removing objects or components that the running game
 * should not keep. The two safe-area components share ReadSafeArea, which flips the scene's
 * top-down rectangle into a bottom-up one, so their formulas start from bottom-up pixels and end
 * in top-down layout coordinates. Nothing here listens for later changes, so a screen resized
 * after Awake keeps the first result. Without a scene, the Awake methods leave everything as it
 * is.
 */
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "utils/screen/CameraConstantWidth.h"
#include "utils/screen/DestroyInProductionBuild.h"
#include "utils/screen/RectDrawer.h"
#include "utils/screen/RectTransformExtensions.h"
#include "utils/screen/SafeArea.h"
#include "utils/screen/SafeAreaPosition.h"

namespace quendle::utils::screen {

using engine::geometry::Rect;
using engine::geometry::Vector2;

namespace {

// The safe area as phones report it: pixels with the origin at the bottom-left. The scene
// keeps it with the origin at the top-left.
struct BottomUpSafeArea {
    float x;
    float y;
    float width;
    float height;
    // Kept as floats so that the divisions by them give fractions.
    float screenWidth;
    float screenHeight;
};

BottomUpSafeArea ReadSafeArea(const engine::scene::Scene& scene) {
    const engine::scene::ScreenInfo& screen = scene.Screen();
    const Rect& safe = screen.safeArea;
    const auto screenHeight = static_cast<float>(screen.height);
    // Only y changes with the flip: on a screen 2000 high, a safe area at y 100 with height 1800
    // ends at 1900 from the top, so its bottom-up y is 100.
    return {safe.x,      screenHeight - (safe.y + safe.height), safe.width,
            safe.height, static_cast<float>(screen.width),      screenHeight};
}

}  // namespace

void SafeArea::Awake() {
    const engine::scene::Scene* scene = GetScene();
    // Both sizes are divisors below, so an unset screen leaves the anchors untouched.
    if (scene == nullptr || scene->Screen().width <= 0 || scene->Screen().height <= 0) {
        return;
    }
    const BottomUpSafeArea area = ReadSafeArea(*scene);
    engine::scene::RectTransform& rect = GetNode().Transform();
    // Anchors here run top-down (AnchorMin is the top-left corner), so the safe area's upper
    // edge is 1 - (y + height) / H from the top, its lower edge 1 - y / H.
    if (top) {
        // The right anchor moves along with the upper edge, and the left one with the lower edge
        // below; with only one flag set, only that side is fitted.
        const float right = (area.x + area.width) / area.screenWidth;
        // With H = 2000, y = 150 and height 1750 this gives 1 - 1900 / 2000 = 0.05, and the lower
        // edge becomes 1 - 150 / 2000 = 0.925.
        const float upper = 1.0F - (area.y + area.height) / area.screenHeight;
        rect.SetAnchorMax({right, rect.AnchorMax().y});
        rect.SetAnchorMin({rect.AnchorMin().x, upper});
    }
    if (bottom) {
        const float left = area.x / area.screenWidth;
        const float lower = 1.0F - area.y / area.screenHeight;
        rect.SetAnchorMin({left, rect.AnchorMin().y});
        rect.SetAnchorMax({rect.AnchorMax().x, lower});
    }
}

void SafeAreaPosition::DescribeLayout(engine::layout::ComponentType<SafeAreaPosition>& type) {
    // The layout stores the side by name, matched exactly: "top" is rejected just like an unknown
    // word.
    type.Property<std::string>("offset", [](SafeAreaPosition& c, const std::string& name) {
        if (name == "Top") {
            c.offset = Offset::Top;
        } else if (name == "Bottom") {
            c.offset = Offset::Bottom;
        } else if (name == "Left") {
            c.offset = Offset::Left;
        } else if (name == "Right") {
            c.offset = Offset::Right;
        } else {
            throw std::invalid_argument("offset must be Top, Bottom, Left or Right");
        }
    });
}

void SafeAreaPosition::Awake() {
    const engine::scene::Scene* scene = GetScene();
    // Only the height is a divisor here; the width is merely subtracted from.
    if (scene == nullptr || scene->Screen().height <= 0) {
        return;
    }
    const BottomUpSafeArea area = ReadSafeArea(*scene);
    // Screen pixels to design units.
    const float unitsPerPixel = scene->DesignSize().y / area.screenHeight;
    Vector2 move{};
    switch (offset) {
        case Offset::Top:
            // What remains above the safe area. An inset of 100.7 pixels becomes 100, and at 0.5
            // units per pixel the node moves down by 50.
            move.y = std::trunc(area.screenHeight - area.height - area.y);
            break;
        case Offset::Bottom:
            move.y = -std::trunc(area.y);
            break;
        case Offset::Left:
            move.x = std::trunc(area.x);
            break;
        case Offset::Right:
            move.x = -std::trunc(area.screenWidth - area.width - area.x);
            break;
        default:
            throw std::out_of_range("SafeAreaPosition: unknown offset");
    }
    engine::scene::RectTransform& rect = GetNode().Transform();
    // Added to the authored position, so the layout's own offset is kept. Both axes use the scale
    // taken from the height.
    rect.SetAnchoredPosition(rect.AnchoredPosition() +
                             Vector2{move.x * unitsPerPixel, move.y * unitsPerPixel});
}

void CameraConstantWidth::Awake() {
    // An explicit reference wins over the camera on the node.
    engine::scene::Camera* target = camera.Get();
    if (target == nullptr) {
        target = GetComponent<engine::scene::Camera>();
    }
    const engine::scene::Scene* scene = GetScene();
    if (target == nullptr || scene == nullptr || scene->Screen().height <= 0) {
        return;
    }
    // Remembered before the change, so InitialSize returns the unscaled size; it stays 0 when
    // Awake returned early.
    _initialSize = target->OrthographicSize();
    const float aspect = scene->Screen().Aspect();
    if (targetAspectRatio > aspect) {
        // The visible width grows with size times aspect. For target 0.5625, aspect 0.5 and size
        // 5, the new size is 5.625, and 5.625 * 0.5 equals 5 * 0.5625.
        target->SetOrthographicSize(targetAspectRatio / aspect * _initialSize);
    }
}

// Decided during compilation, by the target platform and NDEBUG, so the answer cannot change at
// run time.
bool DestroyInProductionBuild::IsProductionBuild() {
#if (defined(__ANDROID__) || (defined(__APPLE__) && defined(TARGET_OS_IOS) && TARGET_OS_IOS)) && \
    defined(NDEBUG)
    return true;
#else
    return false;
#endif
}

void DestroyInProductionBuild::Awake() {
    if (IsProductionBuild()) {
        if (engine::scene::Scene* scene = GetScene()) {
            scene->Destroy(GetNode());
        }
    }
}

void RectDrawer::Awake() {
    if (engine::scene::Scene* scene = GetScene()) {
        // Passes the component, not the node, so the node and its other components stay.
        scene->Destroy(*this);
    }
}

Rect RectTransformExtensions::GetWorldRect(const engine::scene::RectTransform& transform) {
    const Rect& local = transform.LocalRect();
    // y runs down: the bottom-left corner is (left, bottom), the top-right (right, top).
    const Vector2 bottomLeft = transform.LocalToWorld().Apply({local.x, local.y + local.height});
    // Only two opposite corners are transformed, so this is no bounding box under rotation: a
    // square turned by 45 degrees yields a rectangle with one side of about zero. The minimum and
    // absolute values keep the result well-formed when rotation or a negative scale swaps the
    // corners.
    const Vector2 topRight = transform.LocalToWorld().Apply({local.x + local.width, local.y});
    return {std::min(bottomLeft.x, topRight.x), std::min(bottomLeft.y, topRight.y),
            std::abs(topRight.x - bottomLeft.x), std::abs(topRight.y - bottomLeft.y)};
}

}  // namespace quendle::utils::screen

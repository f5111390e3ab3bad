#pragma once

#include <memory>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/gallery/Widgets.h"

namespace quendle::engine::ui::testing {

/// A scene with one canvas over the design rectangle, drawn and hit-tested at one pixel per
/// design unit, so pixel and design coordinates agree.
struct UiTestScene {
    scene::Scene scene;
    EventSystem events{scene};
    scene::Node* canvas = nullptr;

    UiTestScene() {
        canvas = &scene.CreateRoot("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<GraphicRaycaster>();
    }

    Image& Square(scene::Node& parent, std::string name, geometry::Rect rect,
                  render::Color color = render::Color::White()) {
        scene::Node& node = gallery::Box(parent, std::move(name), rect);
        return gallery::AddImage(node, color);
    }

    /// Taps at a design point: press and release there.
    void Tap(geometry::Vector2 at) {
        events.PointerDown(-1, at);
        events.PointerUp(-1, at);
    }

    /// The graphic's node hit at a point, or nullptr.
    scene::Node* HitAt(geometry::Vector2 at) {
        auto hit = events.Raycast(at);
        return hit ? &hit->graphic->GetNode() : nullptr;
    }
};

}  // namespace quendle::engine::ui::testing

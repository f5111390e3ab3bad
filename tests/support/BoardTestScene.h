#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core_game/board/Cell.h"
#include "core_game/board/Grid.h"
#include "engine/async/ManualClock.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/gallery/Widgets.h"
#include "support/StepFrame.h"

namespace quendle::core_game::board::testing {

/// A scene at one pixel per design unit with a manual clock and a tween manager, stepped frame
/// by frame as the app loop does (scheduler, tweens, components).
struct FrameDriver {
    engine::async::ManualClock clock;
    engine::tween::TweenManager tweens;
    engine::tween::TweenManager::CurrentScope tweenScope{tweens};
    engine::scene::Scene scene;
    engine::ui::EventSystem events{scene};
    engine::scene::Node* canvas = nullptr;
    double time = 0.0;

    FrameDriver() {
        canvas = &scene.CreateRoot("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        canvas->AddComponent<engine::ui::GraphicRaycaster>();
    }

    static constexpr double Step = 1.0 / 60.0;

    void Frame(double dt = Step) { tests::StepFrame(clock, tweens, scene, time, dt); }

    /// Frames of `Step` until `seconds` have passed (the last one shorter).
    void Advance(double seconds) {
        while (seconds > 1e-9) {
            const double dt = seconds < Step ? seconds : Step;
            Frame(dt);
            seconds -= dt;
        }
    }

    void Tap(engine::scene::Node& node) {
        scene.EnsureLayout();
        const auto at = node.Transform().WorldCenter();
        events.PointerDown(-1, at);
        events.PointerUp(-1, at);
    }
};

/// A cell as a layout builds it: a tile with a button, three faded-out background layers and
/// a label.
inline Cell& MakeCell(engine::scene::Node& parent, const std::string& name,
                      const engine::geometry::Rect& rect, int priority) {
    using namespace engine;
    scene::Node& node = ui::gallery::Box(parent, name, rect);
    ui::gallery::AddImage(node, render::Color::White(), 20);
    auto& button = node.AddComponent<ui::Button>();
    auto layer = [&](const char* layerName) -> ui::CanvasGroup& {
        scene::Node& child = ui::gallery::Stretch(node, layerName);
        ui::gallery::AddImage(child, render::Color::White(), 20).SetRaycastTarget(false);
        auto& group = child.AddComponent<ui::CanvasGroup>();
        group.SetAlpha(0.0f);
        return group;
    };
    Cell& cell = node.AddComponent<Cell>();
    cell.button = &button;
    cell.bgSelect = &layer("Select");
    cell.bgCorrect = &layer("Correct");
    cell.bgWrong = &layer("Wrong");
    scene::Node& labelNode = ui::gallery::Stretch(node, "Label");
    cell.label = &ui::gallery::AddLabel(labelNode, "", 60, render::FontWeight::SemiBold,
                                        render::Color::Black(), ui::TextAnchor::MiddleCenter);
    cell.label->SetRaycastTarget(false);
    cell.animationPriority = priority;
    return cell;
}

/// A board of size x size cells, 150 units apart, in row-major list order; priorities as
/// given (0 for every cell when empty).
inline Grid& MakeGrid(engine::scene::Node& parent, int size, std::vector<int> priorities = {}) {
    engine::scene::Node& node = engine::ui::gallery::Box(
        parent, "Grid" + std::to_string(size),
        {0, 0, 150.0f * static_cast<float>(size), 150.0f * static_cast<float>(size)});
    Grid& grid = node.AddComponent<Grid>();
    for (int i = 0; i < size * size; ++i) {
        const int priority = priorities.empty() ? 0 : priorities[static_cast<std::size_t>(i)];
        grid.cells.emplace_back(&MakeCell(node, "Cell" + std::to_string(i),
                                          {150.0f * static_cast<float>(i % size),
                                           150.0f * static_cast<float>(i / size), 140, 140},
                                          priority));
    }
    return grid;
}

}  // namespace quendle::core_game::board::testing

/*
 * Builds the main canvas in code on a new scene root, wires up its containers and then publishes
 * it through the slot.
 */
#include "support/MainCanvasFixture.h"

#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"

namespace quendle::tests {

MainCanvasFixture::MainCanvasFixture(engine::scene::Scene& scene) {
    engine::scene::Node& root = scene.CreateRoot("MainCanvas");
    auto& canvas = root.AddComponent<engine::ui::Canvas>();
    root.AddComponent<engine::ui::GraphicRaycaster>();
    auto& main = root.AddComponent<main::ui::MainCanvas>();
    main.canvas = &canvas;
    // The order of these calls is the drawing order, so a new container belongs at its place among
    // them.
    main.childContainer = &root.CreateChild("Container");
    main.foregroundChildContainer = &root.CreateChild("ForegroundContainer");
    main.popupContainer = &root.CreateChild("PopupContainer");
    main.tutorialContainer = &root.CreateChild("TutorialContainer");
    main.loadingContainer = &root.CreateChild("LoadingContainer");
    _canvas = &main;
    // Attached last, so whoever gets the canvas from the slot finds its containers set.
    _attachment = _slot->Attach(main);
}

}  // namespace quendle::tests

#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "../../engine/async/AsyncTestFixture.h"
#include "common/asset_provider/CatalogAssetProvider.h"
#include "engine/assets/AssetCatalog.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "main/ui/MainCanvas.h"
#include "main/ui/MainCanvasPopupContainer.h"
#include "utils/instance_container/InstanceContainer.h"

namespace quendle::testing {

/// The game's assets folder, a scene with a main canvas (its containers in drawing order)
/// published through an instance container, its popup container as the popups' place, and frames
/// stepped as the app loop steps them: scheduler, tweens, components, deferred destruction. The
/// unobserved-failure reports are captured by the AsyncTest base.
class ScreenAssetsTest : public engine::async::testing::AsyncTest {
protected:
    void SetUp() override {
        AsyncTest::SetUp();
        tweens = std::make_unique<engine::tween::TweenManager>();
        tweenScope = std::make_unique<engine::tween::TweenManager::CurrentScope>(*tweens);
        scene = std::make_unique<engine::scene::Scene>();
        events = std::make_unique<engine::ui::EventSystem>(*scene);
        catalog = std::make_shared<engine::assets::AssetCatalog>(
            std::filesystem::path(QUENDLE_SOURCE_DIR) / "assets");

        engine::scene::Node& root = scene->CreateRoot("MainCanvas");
        auto& canvas = root.AddComponent<engine::ui::Canvas>();
        root.AddComponent<engine::ui::GraphicRaycaster>();
        auto& main = root.AddComponent<main::ui::MainCanvas>();
        // The canvas and its containers are wired before Attach publishes the component, so code
        // that gets it from the instance container finds these fields filled in.
        main.canvas = &canvas;
        main.childContainer = &root.CreateChild("Container");
        main.foregroundChildContainer = &root.CreateChild("ForegroundContainer");
        main.popupContainer = &root.CreateChild("PopupContainer");
        main.tutorialContainer = &root.CreateChild("TutorialContainer");
        main.loadingContainer = &root.CreateChild("LoadingContainer");
        mainCanvas = &main;
        canvasAttachment = mainCanvasContainer->Attach(main);
    }

    // Dependents go first: the attachment while the canvas component still exists, the event
    // system before the scene it was built on, the tween scope before its manager.
    void TearDown() override {
        canvasAttachment.reset();
        events.reset();
        scene.reset();
        tweenScope.reset();
        tweens.reset();
        catalog.reset();
        AsyncTest::TearDown();
    }

    std::shared_ptr<common::asset_provider::CatalogAssetProvider> NewAssetProvider() const {
        return std::make_shared<common::asset_provider::CatalogAssetProvider>(catalog);
    }

    // The same dt serves as scaled and unscaled time, and the total grows before the scene sees
    // it, so components read the time at the end of the step.
    void Frame(double dt = 1.0 / 60.0) {
        clock->Frame(dt);
        tweens->Update(dt);
        time += dt;
        engine::scene::FrameTime frame;
        frame.deltaTime = dt;
        frame.unscaledDeltaTime = dt;
        frame.time = time;
        frame.unscaledTime = time;
        scene->Update(frame);
        scene->FlushDestroyed();
    }

    // Advancing 0.04 s runs two full frames and one of about 0.0067 s. The 1e-9 tolerance keeps
    // rounding left by the subtractions from adding a tiny extra frame.
    void Advance(double seconds) {
        while (seconds > 1e-9) {
            const double dt = seconds < 1.0 / 60.0 ? seconds : 1.0 / 60.0;
            Frame(dt);
            seconds -= dt;
        }
    }

    /// Frames until `done` holds (at most `limit`); false when it never did.
    template <class Predicate>
    bool FramesUntil(Predicate done, int limit = 30) {
        // The test comes before each frame, so a condition that already holds costs no frame. The
        // predicate runs again for the return value and should have no side effects.
        for (int i = 0; i < limit && !done(); ++i) {
            Frame();
        }
        return done();
    }

    /// A tap at the centre of `node`, through the event system as a player's would be.
    void Tap(engine::scene::Node& node) {
        // Pending layout is applied first because the tap position is read from the node's
        // transform.
        scene->EnsureLayout();
        const auto at = node.Transform().WorldCenter();
        events->PointerDown(-1, at);
        events->PointerUp(-1, at);
    }

    std::unique_ptr<engine::tween::TweenManager> tweens;
    std::unique_ptr<engine::tween::TweenManager::CurrentScope> tweenScope;
    std::unique_ptr<engine::scene::Scene> scene;
    std::unique_ptr<engine::ui::EventSystem> events;
    std::shared_ptr<engine::assets::AssetCatalog> catalog;
    std::shared_ptr<utils::instance_container::InstanceContainer<main::ui::MainCanvas>>
        mainCanvasContainer =
            std::make_shared<utils::instance_container::InstanceContainer<main::ui::MainCanvas>>();
    std::shared_ptr<main::ui::MainCanvasPopupContainer> popupContainer =
        std::make_shared<main::ui::MainCanvasPopupContainer>(mainCanvasContainer);
    std::unique_ptr<utils::instance_container::Disposable> canvasAttachment;
    // Not owned: the component lives in the scene, so the pointer is valid only until TearDown
    // resets the scene.
    main::ui::MainCanvas* mainCanvas = nullptr;
    double time = 0.0;
};

}  // namespace quendle::testing

#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "common/asset_provider/CatalogAssetProvider.h"
#include "engine/assets/AssetCatalog.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/EventSystem.h"
#include "main/ui/MainCanvas.h"
#include "main/ui/MainCanvasPopupContainer.h"
#include "support/AsyncTestFixture.h"
#include "support/MainCanvasFixture.h"
#include "support/StepFrame.h"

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

        canvasFixture = std::make_unique<tests::MainCanvasFixture>(*scene);
        mainCanvas = &canvasFixture->Canvas();
        mainCanvasContainer = canvasFixture->Container();
        popupContainer = canvasFixture->PopupContainer();
    }

    void TearDown() override {
        canvasFixture.reset();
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

    void Frame(double dt = 1.0 / 60.0) { tests::StepFrame(*clock, *tweens, *scene, time, dt); }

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
        for (int i = 0; i < limit && !done(); ++i) {
            Frame();
        }
        return done();
    }

    /// A tap at the centre of `node`, through the event system as a player's would be.
    void Tap(engine::scene::Node& node) {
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
    std::unique_ptr<tests::MainCanvasFixture> canvasFixture;
    /// The fixture's canvas, the instance container that publishes it and its popup place.
    main::ui::MainCanvas* mainCanvas = nullptr;
    std::shared_ptr<tests::MainCanvasFixture::Slot> mainCanvasContainer;
    std::shared_ptr<main::ui::MainCanvasPopupContainer> popupContainer;
    double time = 0.0;
};

}  // namespace quendle::testing

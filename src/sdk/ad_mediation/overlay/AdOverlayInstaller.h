#pragma once

#include <memory>

#include "engine/container/DiContainer.h"
#include "engine/container/IInstaller.h"
#include "engine/scene/Scene.h"
#include "sdk/ad_mediation/overlay/SceneAdPresenter.h"

namespace quendle::sdk::ad_mediation::overlay {

/// `IAdPresenter` -> the test ads in the game window, one instance, over the registered
/// engine::scene::Scene. Installed with DesktopSdkInstaller in windowed and scripted runs.
class AdOverlayInstaller final : public engine::container::IInstaller {
public:
    void InstallBindings(engine::container::DiContainer& container) override {
        container.Bind<IAdPresenter>()
            .FromMethod([](const engine::container::InjectContext& request) {
                auto scene = request.Container().Resolve<engine::scene::Scene>();
                return std::make_shared<SceneAdPresenter>(*scene);
            })
            .AsSingle();
    }
};

}  // namespace quendle::sdk::ad_mediation::overlay

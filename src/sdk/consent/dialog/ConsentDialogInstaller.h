#pragma once

#include <memory>

#include "engine/container/DiContainer.h"
#include "engine/container/IInstaller.h"
#include "engine/scene/Scene.h"
#include "sdk/consent/dialog/ConsentDialogPresenter.h"

namespace quendle::sdk::consent::dialog {

/// `IConsentFormPresenter` -> the dialog in the game window, one instance, over the registered
/// engine::scene::Scene. Installed with DesktopSdkInstaller in windowed and scripted runs.
class ConsentDialogInstaller final : public engine::container::IInstaller {
public:
    void InstallBindings(engine::container::DiContainer& container) override {
        container.Bind<IConsentFormPresenter>()
            .FromMethod([](const engine::container::InjectContext& request) {
                auto scene = request.Container().Resolve<engine::scene::Scene>();
                return std::make_shared<ConsentDialogPresenter>(*scene);
            })
            .AsSingle();
    }
};

}  // namespace quendle::sdk::consent::dialog

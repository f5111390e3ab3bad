#pragma once

#include "engine/container/DiContainer.h"
#include "engine/container/IInstaller.h"

namespace quendle::main {

/// Registers the root flow: `RootGameController` as one instance under its interfaces (the
/// initializable and disposable roles), `InitializationState` as a state, `ChangeRootStateNotifier`
/// as one instance under `IChangeRootStateNotifier`, the main canvas slot
/// (`InstanceContainer<MainCanvas>`) as one instance under its interfaces, its popup container as
/// the popups' place (`IPopupContainer`), then installs `BootstrapInstaller`.
class MainInstaller final : public engine::container::IInstaller {
public:
    void InstallBindings(engine::container::DiContainer& container) override;
};

}  // namespace quendle::main

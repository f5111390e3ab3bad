#pragma once

#include "engine/container/DiContainer.h"
#include "engine/container/IInstaller.h"

namespace quendle::menu {

/// Registers `MainMenuState` as a state and the instance container of `MenuCanvas` (single),
/// and the `MenuCanvas` screen component for layouts.
class MenuInstaller final : public engine::container::IInstaller {
public:
    void InstallBindings(engine::container::DiContainer& container) override;
};

}  // namespace quendle::menu

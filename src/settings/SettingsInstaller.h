#pragma once

#include "engine/container/DiContainer.h"
#include "engine/container/IInstaller.h"

namespace quendle::settings {

/// Registers the settings area, in this order: a factory of `ISettingsController` making a new
/// `SettingsController` on each `Create()`; `SettingsChangeNotifier` as `ISettingsChangeNotifier`,
/// single; the instance container of the delete popup; the four pages' instance containers
/// (`BindScreens`); the four page states (`BindStates`). It also registers the settings screen
/// components for layouts. Needs the state machine installer, the asset provider, the main
/// canvas's container, the generic popup's factory, the sound settings, the advertising
/// identifier, the device information and the logger registered.
class SettingsInstaller final : public engine::container::IInstaller {
public:
    void InstallBindings(engine::container::DiContainer& container) override;

private:
    static void BindScreens(engine::container::DiContainer& container);
    static void BindStates(engine::container::DiContainer& container);
};

}  // namespace quendle::settings

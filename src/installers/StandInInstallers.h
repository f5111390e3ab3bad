#pragma once

// Stand-ins for services whose own modules are not built yet, each installed where its real
// installer will be. The task that builds the real service replaces its stand-in here.

#include "common/ads_facade/IAdsServiceFacade.h"
#include "common/ads_facade/NoAdsServiceFacade.h"
#include "data_deletion/UserDataDeletionState.h"
#include "engine/container/DiContainer.h"
#include "engine/container/IInstaller.h"
#include "menu/MainMenuState.h"
#include "runtime_state_machine/installers/StateBindingExtensions.h"
#include "settings/ISettingsController.h"
#include "settings/NoSettingsController.h"

namespace quendle::installers {

/// In place of the main menu's installer: the `MainMenuState` stand-in as a state.
class MenuStandInInstaller final : public engine::container::IInstaller {
public:
    void InstallBindings(engine::container::DiContainer& container) override {
        runtime_state_machine::installers::StateBindingExtensions::BindState<menu::MainMenuState>(
            container);
    }
};

/// In place of the settings area's installer: a factory of `NoSettingsController`.
class SettingsStandInInstaller final : public engine::container::IInstaller {
public:
    void InstallBindings(engine::container::DiContainer& container) override {
        container.BindFactory<settings::ISettingsController, settings::NoSettingsController>();
    }
};

/// In place of the user-data deletion's installer: the `UserDataDeletionState` stand-in.
class DataDeletionStandInInstaller final : public engine::container::IInstaller {
public:
    void InstallBindings(engine::container::DiContainer& container) override {
        runtime_state_machine::installers::StateBindingExtensions::BindState<
            data_deletion::UserDataDeletionState>(container);
    }
};

/// In place of the ads facade's installer: `IAdsServiceFacade` -> `NoAdsServiceFacade`.
class AdsServiceFacadeStandInInstaller final : public engine::container::IInstaller {
public:
    void InstallBindings(engine::container::DiContainer& container) override {
        container.Bind<common::ads_facade::IAdsServiceFacade>()
            .To<common::ads_facade::NoAdsServiceFacade>()
            .AsSingle();
    }
};

}  // namespace quendle::installers

/*
 * Binds what the settings area is built from into the container, then registers its component
 * types with the layout system. The controller and the page states never construct each other's
 * pages: they meet through instance containers bound here as singles, one for each page type and
 * one for the delete popup. The page helpers only split up `InstallBindings`, which calls both of
 * them.
 */
#include "settings/SettingsInstaller.h"

#include "core_game/line_sums/LineSumsSettingItem.h"
#include "engine/layout/ComponentRegistry.h"
#include "runtime_state_machine/installers/StateBindingExtensions.h"
#include "settings/ISettingsController.h"
#include "settings/SettingsChangeNotifier.h"
#include "settings/SettingsController.h"
#include "settings/screens/AboutSettingsScreen.h"
#include "settings/screens/AdsPreferencesScreen.h"
#include "settings/screens/PrivacySettingsScreen.h"
#include "settings/screens/SettingsMainScreen.h"
#include "settings/screens/SettingsScreen.h"
#include "settings/screens/StatisticsSettingsScreen.h"
#include "settings/states/AboutSettingsState.h"
#include "settings/states/AdsPreferencesState.h"
#include "settings/states/DeleteDataPopupWrapper.h"
#include "settings/states/ISettingsChangeNotifier.h"
#include "settings/states/MainSettingsState.h"
#include "settings/states/PrivacySettingsState.h"
#include "settings/states/StatisticsSettingsState.h"
#include "settings/theme/ThemeSettingItem.h"
#include "utils/instance_container/InstanceContainer.h"
#include "utils/instance_container/ScreenWrapper.h"

namespace quendle::settings {

namespace {

template <class T>
void BindInstanceContainer(engine::container::DiContainer& container) {
    using utils::instance_container::IInstanceContainer;
    using utils::instance_container::InstanceContainer;
    // Both contracts lead to one object, so whoever disposes the container's disposables reaches
    // the same instance the pages are published in. The `template` keyword is required because the
    // type returned by `Bind` depends on `T`; without it the `<` after `As` would parse as
    // less-than.
    container.Bind<InstanceContainer<T>>()
        .template As<IInstanceContainer<T>, engine::container::IDisposable>()
        .AsSingle();
}

}  // namespace

void SettingsInstaller::InstallBindings(engine::container::DiContainer& container) {
    container.BindFactory<ISettingsController, SettingsController>();
    // Single, because the controller keeps subscriptions to this notifier's events: a second
    // instance would raise events it doesn't hear.
    container.Bind<SettingsChangeNotifier>().As<states::ISettingsChangeNotifier>().AsSingle();
    BindInstanceContainer<states::DeleteDataPopupWrapper>(container);
    BindScreens(container);
    BindStates(container);

    // This registry is global rather than part of `container`. The strings are the names by which
    // layouts refer to these types, so renaming one means changing the layouts too.
    auto& registry = engine::layout::ComponentRegistry::Global();
    registry.Register<screens::SettingsScreen>("SettingsScreen");
    registry.Register<screens::SettingsMainScreen>("SettingsMainScreen");
    registry.Register<screens::AboutSettingsScreen>("AboutSettingsScreen");
    registry.Register<screens::PrivacySettingsScreen>("PrivacySettingsScreen");
    registry.Register<screens::AdsPreferencesScreen>("AdsPreferencesScreen");
    registry.Register<screens::StatisticsSettingsScreen>("StatisticsSettingsScreen");
    // These two are rows of the main page, which refers to them as `lineSumsItem` and `themeItem`.
    registry.Register<core_game::line_sums::LineSumsSettingItem>("LineSumsSettingItem");
    registry.Register<theme::ThemeSettingItem>("ThemeSettingItem");
}

void SettingsInstaller::BindScreens(engine::container::DiContainer& container) {
    using utils::instance_container::ScreenWrapper;
    // The page type is part of the contract, which lets the controller's constructor ask for each
    // page separately. A new page needs a line here, a state below and a registration above.
    BindInstanceContainer<ScreenWrapper<screens::SettingsMainScreen>>(container);
    BindInstanceContainer<ScreenWrapper<screens::AboutSettingsScreen>>(container);
    BindInstanceContainer<ScreenWrapper<screens::PrivacySettingsScreen>>(container);
    BindInstanceContainer<ScreenWrapper<screens::AdsPreferencesScreen>>(container);
    BindInstanceContainer<ScreenWrapper<screens::StatisticsSettingsScreen>>(container);
}

void SettingsInstaller::BindStates(engine::container::DiContainer& container) {
    using runtime_state_machine::installers::StateBindingExtensions;
    StateBindingExtensions::BindState<states::MainSettingsState>(container);
    StateBindingExtensions::BindState<states::PrivacySettingsState>(container);
    StateBindingExtensions::BindState<states::AboutSettingsState>(container);
    StateBindingExtensions::BindState<states::AdsPreferencesState>(container);
    StateBindingExtensions::BindState<states::StatisticsSettingsState>(container);
}

}  // namespace quendle::settings

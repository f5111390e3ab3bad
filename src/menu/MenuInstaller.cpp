/*
 * Binds the menu's state, its logger and the holder of its canvas into the dependency container,
 * and makes the canvas known to layouts by name.
 */
#include "menu/MenuInstaller.h"

#include "engine/layout/ComponentRegistry.h"
#include "logger/installers/LoggerInstaller.h"
#include "menu/MainMenuState.h"
#include "menu/MenuCanvas.h"
#include "runtime_state_machine/installers/StateBindingExtensions.h"
#include "utils/instance_container/InstanceContainer.h"

namespace quendle::menu {

void MenuInstaller::InstallBindings(engine::container::DiContainer& container) {
    using utils::instance_container::IInstanceContainer;
    using utils::instance_container::InstanceContainer;
    runtime_state_machine::installers::StateBindingExtensions::BindState<MainMenuState>(container);
    logger::installers::LoggerInstaller::BindFullNameLogger<MainMenuState>(container);
    // One instance answers for both interfaces, so disposing through IDisposable reaches the same
    // object that users of IInstanceContainer get.
    container.Bind<InstanceContainer<MenuCanvas>>()
        .As<IInstanceContainer<MenuCanvas>, engine::container::IDisposable>()
        .AsSingle();
    // The registry is global rather than part of `container`, so this registration is not scoped
    // to it.
    engine::layout::ComponentRegistry::Global().Register<MenuCanvas>("MenuCanvas");
}

}  // namespace quendle::menu

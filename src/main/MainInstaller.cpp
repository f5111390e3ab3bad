/*
 * Tells the container which implementation answers for each interface of the root flow, then hands
 * over to the bootstrap installer for the start-up's own bindings.
 */
#include "main/MainInstaller.h"

#include "bootstrap/BootstrapInstaller.h"
#include "bootstrap/InitializationState.h"
#include "engine/container/IDisposable.h"
#include "engine/container/IInitializable.h"
#include "main/RootGameController.h"
#include "main/root_state/ChangeRootStateNotifier.h"
#include "main/ui/MainCanvas.h"
#include "main/ui/MainCanvasPopupContainer.h"
#include "runtime_state_machine/installers/StateBindingExtensions.h"
#include "utils/instance_container/IInstanceContainer.h"
#include "utils/instance_container/InstanceContainer.h"

namespace quendle::main {

void MainInstaller::InstallBindings(engine::container::DiContainer& container) {
    using engine::container::IDisposable;
    using utils::instance_container::IInstanceContainer;
    using utils::instance_container::InstanceContainer;
    container.Bind<RootGameController>()
        .As<engine::container::IInitializable, IDisposable>()
        .AsSingle();
    // RootGameController names this state as the machine's initial one, so the flow cannot start
    // without it.
    runtime_state_machine::installers::StateBindingExtensions::BindState<
        bootstrap::InitializationState>(container);
    container.Bind<root_state::ChangeRootStateNotifier>()
        .As<root_state::IChangeRootStateNotifier>()
        .AsSingle();
    // The slot has to be a single instance: RootGameController attaches the loaded canvas to it,
    // and whoever asks for the interface must see that same canvas.
    container.Bind<InstanceContainer<ui::MainCanvas>>()
        .As<IInstanceContainer<ui::MainCanvas>, IDisposable>()
        .AsSingle();
    container.Bind<common::generic_popup::IPopupContainer>()
        .To<ui::MainCanvasPopupContainer>()
        .AsSingle();
    container.Install<bootstrap::BootstrapInstaller>();
}

}  // namespace quendle::main

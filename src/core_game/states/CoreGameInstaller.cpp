/*
 * Hands both states to the same helper so that they are registered alike, then adds a logger
 * binding made for `WinGameState` alone; the container is the only thing it changes.
 */
#include "core_game/states/CoreGameInstaller.h"

#include "core_game/states/CoreGameState.h"
#include "core_game/states/WinGameState.h"
#include "logger/installers/LoggerInstaller.h"
#include "runtime_state_machine/installers/StateBindingExtensions.h"

namespace quendle::core_game::states {

void CoreGameInstaller::InstallBindings(engine::container::DiContainer& container) {
    using runtime_state_machine::installers::StateBindingExtensions;
    StateBindingExtensions::BindState<CoreGameState>(container);
    StateBindingExtensions::BindState<WinGameState>(container);
    logger::installers::LoggerInstaller::BindFullNameLogger<WinGameState>(container);
}

}  // namespace quendle::core_game::states

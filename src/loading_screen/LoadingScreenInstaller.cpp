/*
 * Binds a factory, not a finished hook; a created hook loads its cover only in Initialize.
 */
#include "loading_screen/LoadingScreenInstaller.h"

#include "loading_screen/LoadingStateMachineHook.h"

namespace quendle::loading_screen {

void LoadingScreenInstaller::InstallBindings(engine::container::DiContainer& container) {
    container.BindFactory<LoadingStateMachineHook>();
}

}  // namespace quendle::loading_screen

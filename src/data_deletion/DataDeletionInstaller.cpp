/*
 * Makes the deletion state known to the state machine by binding it through the shared state
 * helper, so it is registered like other states.
 */
#include "data_deletion/DataDeletionInstaller.h"

#include "data_deletion/UserDataDeletionState.h"
#include "runtime_state_machine/installers/StateBindingExtensions.h"

namespace quendle::data_deletion {

void DataDeletionInstaller::InstallBindings(engine::container::DiContainer& container) {
    runtime_state_machine::installers::StateBindingExtensions::BindState<UserDataDeletionState>(
        container);
}

}  // namespace quendle::data_deletion

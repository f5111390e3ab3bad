/*
 * Registers only a factory for the logging hook; attaching a hook to a machine takes a separate
 * `AddHook` call.
 */
#include "runtime_state_machine/installers/LoggerStateMachineInstaller.h"

#include "runtime_state_machine/implementations/LoggerStateMachineHook.h"

namespace quendle::runtime_state_machine::installers {

void LoggerStateMachineInstaller::InstallBindings(engine::container::DiContainer& container) {
    container.BindFactory<implementations::LoggerStateMachineHook>();
}

}  // namespace quendle::runtime_state_machine::installers

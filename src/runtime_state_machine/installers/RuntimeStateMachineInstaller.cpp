/*
 * Binds the state factory together with the machine template that takes it as a constructor
 * argument.
 */
#include "runtime_state_machine/installers/RuntimeStateMachineInstaller.h"

#include "runtime_state_machine/abstractions/IStateFactory.h"
#include "runtime_state_machine/implementations/StateFactory.h"
#include "runtime_state_machine/implementations/StateMachine.h"

namespace quendle::runtime_state_machine::installers {

void RuntimeStateMachineInstaller::InstallBindings(engine::container::DiContainer& container) {
    container.Bind<abstractions::IStateFactory>().To<implementations::StateFactory>().AsSingle();
    // Bound as an open template, so a new trigger enumeration needs no registration of its own.
    container.BindOpenGeneric<implementations::StateMachine>();
}

}  // namespace quendle::runtime_state_machine::installers

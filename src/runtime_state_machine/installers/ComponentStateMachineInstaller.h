#pragma once

#include "engine/container/DiContainer.h"
#include "engine/container/IInstaller.h"
#include "runtime_state_machine/installers/RuntimeStateMachineInstaller.h"

namespace quendle::runtime_state_machine::installers {

/// The state machine's installer as a scene's context lists it; its only work is to install
/// `RuntimeStateMachineInstaller` into that context's container. The game's scene lists none
/// (`ProjectInstaller` installs the machine there); it stays for a context of its own.
class ComponentStateMachineInstaller final : public engine::container::IInstaller {
public:
    void InstallBindings(engine::container::DiContainer& container) override {
        container.Install<RuntimeStateMachineInstaller>();
    }
};

}  // namespace quendle::runtime_state_machine::installers

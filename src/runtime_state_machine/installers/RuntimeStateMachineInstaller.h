#pragma once

#include "engine/container/DiContainer.h"
#include "engine/container/IInstaller.h"

namespace quendle::runtime_state_machine::installers {

/// Registers the state factory (`IStateFactory` -> `StateFactory`, single) and makes every
/// `StateMachine<TTrigger>` resolvable: each request gets a new machine with the shared factory
/// and a logger of its own. The container must also provide `ILogger` (LoggerInstaller).
class RuntimeStateMachineInstaller final : public engine::container::IInstaller {
public:
    void InstallBindings(engine::container::DiContainer& container) override;
};

}  // namespace quendle::runtime_state_machine::installers

#pragma once

#include "engine/container/DiContainer.h"
#include "engine/container/IInstaller.h"

namespace quendle::runtime_state_machine::installers {

/// Registers `IFactory<LoggerStateMachineHook>`: each `Create()` makes a new logging hook with
/// its own logger (named "LoggerStateMachineHook"). The container must also provide `ILogger`.
class LoggerStateMachineInstaller final : public engine::container::IInstaller {
public:
    void InstallBindings(engine::container::DiContainer& container) override;
};

}  // namespace quendle::runtime_state_machine::installers

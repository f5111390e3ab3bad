#pragma once

#include "engine/container/DiContainer.h"
#include "engine/container/IInstaller.h"

namespace quendle::loading_screen {

/// Registers `IFactory<LoadingStateMachineHook>`: every `Create()` makes a new hook with its own
/// asset provider. The root controller makes exactly one.
class LoadingScreenInstaller final : public engine::container::IInstaller {
public:
    void InstallBindings(engine::container::DiContainer& container) override;
};

}  // namespace quendle::loading_screen

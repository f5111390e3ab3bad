#pragma once

#include "engine/container/DiContainer.h"
#include "engine/container/IInstaller.h"

namespace quendle::core_game::endless {

/// Registers the endless mode's services: `EndlessProgressStore` as one instance under
/// `IEndlessProgress` and `ICleanupEntity`, and `EndlessLevelSource` as one instance under
/// `IEndlessLevelSource`, `IDisposable` and `ICleanupEntity`. Needs `IStorage` and the logger
/// registered.
class EndlessInstaller final : public engine::container::IInstaller {
public:
    void InstallBindings(engine::container::DiContainer& container) override;
};

}  // namespace quendle::core_game::endless

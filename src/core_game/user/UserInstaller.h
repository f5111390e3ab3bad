#pragma once

#include "engine/container/DiContainer.h"
#include "engine/container/IInstaller.h"

namespace quendle::core_game::user {

/// Registers the progress: `UserDataProvider` as one instance under `IUserDataProvider` and
/// `ICleanupEntity`, and `UserDataBootstrap` as a transient start-up step. Needs `IStorage` and
/// the logger registered.
class UserInstaller final : public engine::container::IInstaller {
public:
    void InstallBindings(engine::container::DiContainer& container) override;
};

}  // namespace quendle::core_game::user

#pragma once

#include "engine/container/DiContainer.h"
#include "engine/container/IInstaller.h"

namespace quendle::core_game::statistics {

/// Registers the player's statistics: `StatisticsService` as one instance under
/// `IStatisticsService` and `ICleanupEntity`. Needs `IStorage` and the loggers registered.
class StatisticsInstaller final : public engine::container::IInstaller {
public:
    void InstallBindings(engine::container::DiContainer& container) override;
};

}  // namespace quendle::core_game::statistics

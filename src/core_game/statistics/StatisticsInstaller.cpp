/*
 * Binds one shared statistics service under both its interfaces, so the object that records wins
 * is the same one that a data deletion empties.
 */
#include "core_game/statistics/StatisticsInstaller.h"

#include "common/data_cleanup/ICleanupEntity.h"
#include "core_game/statistics/IStatisticsService.h"
#include "core_game/statistics/StatisticsService.h"

namespace quendle::core_game::statistics {

void StatisticsInstaller::InstallBindings(engine::container::DiContainer& container) {
    container.Bind<StatisticsService>()
        .As<IStatisticsService, common::data_cleanup::ICleanupEntity>()
        .AsSingle();
}

}  // namespace quendle::core_game::statistics

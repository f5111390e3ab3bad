/*
 * Binds the endless mode's progress store and level source, each as a single instance shared by
 * its interfaces, along with a logger for each.
 */
#include "core_game/endless/EndlessInstaller.h"

#include "common/data_cleanup/ICleanupEntity.h"
#include "core_game/endless/EndlessLevelSource.h"
#include "core_game/endless/EndlessProgressStore.h"
#include "engine/container/IDisposable.h"
#include "logger/installers/LoggerInstaller.h"

namespace quendle::core_game::endless {

void EndlessInstaller::InstallBindings(engine::container::DiContainer& container) {
    // With one instance behind both interfaces, a clean-up resets the very record the game reads
    // its next level from.
    container.Bind<EndlessProgressStore>()
        .As<IEndlessProgress, common::data_cleanup::ICleanupEntity>()
        .AsSingle();
    // Likewise, Dispose and Cleanup have to reach the instance whose worker thread is running.
    container.Bind<EndlessLevelSource>()
        .As<IEndlessLevelSource, engine::container::IDisposable,
            common::data_cleanup::ICleanupEntity>()
        .AsSingle();
    logger::installers::LoggerInstaller::BindFullNameLogger<EndlessProgressStore>(container);
    logger::installers::LoggerInstaller::BindFullNameLogger<EndlessLevelSource>(container);
}

}  // namespace quendle::core_game::endless

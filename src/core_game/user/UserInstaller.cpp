/*
 * Binds the classes that hold and start up the player's progress, together with a logger for the
 * start-up step.
 */
#include "core_game/user/UserInstaller.h"

#include "bootstrap/abstractions/IBootstrapInitialize.h"
#include "common/data_cleanup/ICleanupEntity.h"
#include "core_game/user/IUserDataProvider.h"
#include "core_game/user/UserDataBootstrap.h"
#include "core_game/user/UserDataProvider.h"
#include "logger/installers/LoggerInstaller.h"

namespace quendle::core_game::user {

void UserInstaller::InstallBindings(engine::container::DiContainer& container) {
    // Both interfaces must resolve to the same object: with an instance each, Cleanup would reset
    // a record that the readers of IUserDataProvider never see.
    container.Bind<UserDataProvider>()
        .As<IUserDataProvider, common::data_cleanup::ICleanupEntity>()
        .AsSingle();
    container.Bind<UserDataBootstrap>()
        .As<bootstrap::abstractions::IBootstrapInitialize>()
        .AsTransient();
    logger::installers::LoggerInstaller::BindFullNameLogger<UserDataBootstrap>(container);
}

}  // namespace quendle::core_game::user

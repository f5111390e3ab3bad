/*
 * Binds one handler object to three roles, so the configuration loaded through the initializer
 * role is the one the IGeneralConfigHandler questions read.
 */
#include "common/config_service/ConfigServiceInstaller.h"

#include "common/config_service/GeneralConfigHandler.h"

namespace quendle::common::config_service {

void ConfigServiceInstaller::InstallBindings(engine::container::DiContainer& container) {
    container.Bind<GeneralConfigHandler>()
        .As<IGeneralConfigHandler, bootstrap::abstractions::IBootstrapInitialize,
            engine::container::IDisposable>()
        .AsSingle();
}

}  // namespace quendle::common::config_service

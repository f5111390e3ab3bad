/*
 * Binds the handler that runs the wipe, and the general data entity under the interface by which
 * the handler takes its participants.
 */
#include "common/data_cleanup/CleanupInstaller.h"

#include "common/data_cleanup/CleanupHandler.h"
#include "common/data_cleanup/GeneralDataEntity.h"

namespace quendle::common::data_cleanup {

void CleanupInstaller::InstallBindings(engine::container::DiContainer& container) {
    container.Bind<CleanupHandler>().As<ICleanupHandler>().AsSingle();
    container.Bind<GeneralDataEntity>().As<ICleanupEntity>().AsSingle();
}

}  // namespace quendle::common::data_cleanup

/*
 * Registers the backend services by running two installers received ready-made and a third named
 * only by its type.
 */
#include "installers/ServicesInstaller.h"

#include <utility>

#include "common/config_service/RemoteConfigs.h"
#include "modules/remote_segmentation/RemoteData.h"
#include "modules/remote_segmentation/installers/RemoteSegmentationServiceInstaller.h"

namespace quendle::installers {

// The installers are taken by value and moved in, so this object keeps its own copies and doesn't
// depend on the caller's.
ServicesInstaller::ServicesInstaller(
    modules::login_service::installers::QuendleLoginServiceInstaller loginInstaller,
    modules::remote_segmentation::installers::RemoteSegmentationSettingsInstaller
        remoteSegmentationInstaller)
    : _loginInstaller(std::move(loginInstaller)),
      _remoteSegmentationInstaller(std::move(remoteSegmentationInstaller)) {}

void ServicesInstaller::InstallBindings(engine::container::DiContainer& container) {
    // Passing the stored objects, not just their types, is what carries their settings into the
    // container.
    container.Install(_loginInstaller);
    container.Install(_remoteSegmentationInstaller);
    container.Install<modules::remote_segmentation::installers::RemoteSegmentationServiceInstaller<
        modules::remote_segmentation::RemoteData<common::config_service::RemoteConfigs>>>();
}

}  // namespace quendle::installers

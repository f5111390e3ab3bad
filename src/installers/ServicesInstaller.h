#pragma once

#include "engine/container/DiContainer.h"
#include "engine/container/IInstaller.h"
#include "modules/login_service/installers/QuendleLoginServiceInstaller.h"
#include "modules/remote_segmentation/installers/RemoteSegmentationSettingsInstaller.h"

namespace quendle::installers {

/// The backend services of the game: installs, in this order, the login installer, the remote
/// segmentation settings installer and `RemoteSegmentationServiceInstaller` for the game's
/// remote configuration, `RemoteData<RemoteConfigs>`. The two given installers carry the
/// settings read from their assets. Needs the authorized HTTP layer, the user service, the
/// logger, `IStorage` and `IDeviceInfo` registered too.
class ServicesInstaller final : public engine::container::IInstaller {
public:
    ServicesInstaller(
        modules::login_service::installers::QuendleLoginServiceInstaller loginInstaller,
        modules::remote_segmentation::installers::RemoteSegmentationSettingsInstaller
            remoteSegmentationInstaller);

    void InstallBindings(engine::container::DiContainer& container) override;

private:
    modules::login_service::installers::QuendleLoginServiceInstaller _loginInstaller;
    modules::remote_segmentation::installers::RemoteSegmentationSettingsInstaller
        _remoteSegmentationInstaller;
};

}  // namespace quendle::installers

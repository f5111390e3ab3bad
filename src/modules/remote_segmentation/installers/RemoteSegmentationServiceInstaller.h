#pragma once

#include "engine/container/DiContainer.h"
#include "engine/container/IInstaller.h"
#include "modules/remote_segmentation/IRemoteSegmentationConfigsService.h"
#include "modules/remote_segmentation/IRemoteSegmentationInitialization.h"
#include "modules/remote_segmentation/LocalFileStorageService.h"
#include "modules/remote_segmentation/RemoteSegmentationLogger.h"
#include "modules/remote_segmentation/RemoteSegmentationService.h"

namespace quendle::modules::remote_segmentation::installers {

/// Registers the remote configuration service for configurations of type TConfig, in this
/// order: `RemoteSegmentationLogger` as itself, single; `LocalFileStorageService` as itself,
/// single; `RemoteSegmentationService<TConfig>` as one object under
/// `IRemoteSegmentationInitialization<TConfig>` and `IRemoteSegmentationConfigsService<TConfig>`,
/// single. Needs the logger, the remote segmentation settings, the authorized HTTP layer, the
/// user service and `IDeviceInfo` registered too.
template <class TConfig>
class RemoteSegmentationServiceInstaller final : public engine::container::IInstaller {
public:
    void InstallBindings(engine::container::DiContainer& container) override {
        container.Bind<RemoteSegmentationLogger>().AsSingle();
        container.Bind<LocalFileStorageService>().AsSingle();
        container.Bind<RemoteSegmentationService<TConfig>>()
            .template As<IRemoteSegmentationInitialization<TConfig>,
                         IRemoteSegmentationConfigsService<TConfig>>()
            .AsSingle();
    }
};

}  // namespace quendle::modules::remote_segmentation::installers

#pragma once

#include <memory>

#include "bootstrap/abstractions/IInitialSequenceStep.h"
#include "common/asset_provider/IAssetProvider.h"
#include "common/config_service/RemoteConfigs.h"
#include "logger/ILogger.h"
#include "modules/remote_segmentation/IRemoteSegmentationInitialization.h"
#include "modules/remote_segmentation/RemoteData.h"

namespace quendle::bootstrap::steps {

/// Seventh step: the remote configuration. Loads the built-in defaults (the configuration
/// asset "DefaultRemoteConfigs"), makes them the live configuration (overlaid with the cached
/// copy) and asks the backend for the player's configuration. Completes when the fetch has
/// ended; its success is not looked at (the service keeps the defaults or the cached copy when
/// the backend cannot be reached; the outcome is logged, as the service itself keeps quiet). A
/// missing defaults asset fails the step.
class RemoteConfigsInitState final : public abstractions::IInitialSequenceStep {
public:
    using Configs = modules::remote_segmentation::RemoteData<common::config_service::RemoteConfigs>;

    RemoteConfigsInitState(
        std::shared_ptr<modules::remote_segmentation::IRemoteSegmentationInitialization<Configs>>
            segmentationInitialization,
        std::shared_ptr<common::asset_provider::IAssetProvider> assetProvider,
        std::shared_ptr<logger::ILogger> logger);

    engine::async::Task<void> Initialize(
        engine::async::CancellationToken cancellationToken) override;

private:
    std::shared_ptr<modules::remote_segmentation::IRemoteSegmentationInitialization<Configs>>
        _segmentationInitialization;
    // Its own provider; the loaded defaults stay held for the run (it is not disposed).
    std::shared_ptr<common::asset_provider::IAssetProvider> _assetProvider;
    std::shared_ptr<logger::ILogger> _logger;
};

}  // namespace quendle::bootstrap::steps

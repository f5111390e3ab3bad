/*
 * Hands the built-in defaults to the segmentation service and then has it fetch the player's
 * configuration. The order is load, Initialize, Fetch, so a configuration is already in place when
 * the fetch yields false. That result is only logged, while exceptions from any of the three
 * awaited calls pass through and fail the step.
 */
#include "bootstrap/steps/RemoteConfigsInitState.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "common/config_service/ConfigKey.h"
#include "common/config_service/DefaultRemoteConfigs.h"

namespace quendle::bootstrap::steps {

using common::config_service::ConfigKey;
using common::config_service::DefaultRemoteConfigs;

RemoteConfigsInitState::RemoteConfigsInitState(
    std::shared_ptr<modules::remote_segmentation::IRemoteSegmentationInitialization<Configs>>
        segmentationInitialization,
    std::shared_ptr<common::asset_provider::IAssetProvider> assetProvider,
    std::shared_ptr<logger::ILogger> logger)
    : _segmentationInitialization(std::move(segmentationInitialization)),
      _assetProvider(std::move(assetProvider)),
      _logger(std::move(logger)) {
    if (!_segmentationInitialization || !_assetProvider || !_logger) {
        throw std::invalid_argument(
            "RemoteConfigsInitState: the remote configuration service, an asset provider and a "
            "logger are required");
    }
}

engine::async::Task<void> RemoteConfigsInitState::Initialize(
    engine::async::CancellationToken cancellationToken) {
    // The token is passed as a copy because Fetch still needs it below, where its last use moves
    // it.
    const auto defaults = co_await _assetProvider->LoadAsset<DefaultRemoteConfigs>(
        std::string(ConfigKey::DefaultConfigAssetKey), cancellationToken);
    // A null result must stop here, since defaults is dereferenced below.
    if (!defaults) {
        throw std::logic_error("RemoteConfigsInitState: the asset \"" +
                               std::string(ConfigKey::DefaultConfigAssetKey) +
                               "\" is already held as another type");
    }
    Configs configs;
    configs.data.configs = defaults->RemoteConfigs();
    // This call takes no token, so a cancellation requested while it runs can take effect in Fetch
    // at the earliest.
    co_await _segmentationInitialization->Initialize(std::move(configs));
    const bool fetched = co_await _segmentationInitialization->Fetch(std::move(cancellationToken));
    if (fetched) {
        _logger->Information("The remote configuration was fetched from the backend");
    } else {
        _logger->Warning(
            "The remote configuration could not be fetched; the game uses the cached or "
            "built-in one");
    }
}

}  // namespace quendle::bootstrap::steps

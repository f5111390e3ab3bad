#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "common/asset_provider/IAssetProvider.h"
#include "common/localization/ILocalizedStringDatabase.h"
#include "common/localization/LocalizationSettings.h"
#include "engine/device/IDeviceInfo.h"
#include "logger/ILogger.h"

namespace quendle::common::localization {

/// `ILocalizedStringDatabase` over the string-table text assets, in the language the device
/// reports. Tables and settings are loaded once, on first use, through its own asset provider,
/// and kept for the life of the service (a single instance). A missing "LocalizationSettings"
/// asset means the defaults of `LocalizationSettings`.
class StringTableDatabase final : public ILocalizedStringDatabase {
public:
    StringTableDatabase(std::shared_ptr<asset_provider::IAssetProvider> assetProvider,
                        std::shared_ptr<engine::device::IDeviceInfo> deviceInfo,
                        std::shared_ptr<logger::ILogger> logger);

    engine::async::Task<std::string> GetLocalizedString(
        std::string tableKey, std::string entryKey,
        engine::async::CancellationToken cancellationToken) override;
    engine::async::Task<std::string> GetLocalizedString(
        std::string entryKey, engine::async::CancellationToken cancellationToken) override;

    /// The asset key of `table` in `language`.
    static std::string TableAssetKey(const std::string& table, const std::string& language);

private:
    using Table = std::map<std::string, std::string, std::less<>>;

    engine::async::Task<LocalizationSettings> Settings(
        engine::async::CancellationToken cancellationToken);
    engine::async::Task<std::shared_ptr<const Table>> LoadTable(
        std::string assetKey, engine::async::CancellationToken cancellationToken);

    std::shared_ptr<asset_provider::IAssetProvider> _assetProvider;
    std::shared_ptr<engine::device::IDeviceInfo> _deviceInfo;
    std::shared_ptr<logger::ILogger> _logger;
    std::optional<LocalizationSettings> _settings;
    std::map<std::string, std::shared_ptr<const Table>, std::less<>> _tables;
};

}  // namespace quendle::common::localization

/*
 * Finds localised texts in JSON tables that are loaded on first use and then kept. A lookup first
 * gets the settings, then tries the table of the system language and after it the fallback one.
 * Tables that are missing or unreadable are kept as empty ones, so they are neither loaded nor
 * reported again on later lookups. A cancelled load leaves nothing behind, and the next lookup
 * tries again.
 */
#include "common/localization/StringTableDatabase.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

#include "common/asset_provider/ConfigAssetTraits.h"
#include "engine/assets/AssetLoadError.h"
#include "engine/assets/TextAsset.h"
#include "engine/async/OperationCanceledException.h"

namespace quendle::common::localization {

using engine::async::CancellationToken;
using engine::async::Task;

StringTableDatabase::StringTableDatabase(
    std::shared_ptr<asset_provider::IAssetProvider> assetProvider,
    std::shared_ptr<engine::device::IDeviceInfo> deviceInfo,
    std::shared_ptr<logger::ILogger> logger)
    : _assetProvider(std::move(assetProvider)),
      _deviceInfo(std::move(deviceInfo)),
      _logger(std::move(logger)) {
    if (!_assetProvider || !_deviceInfo || !_logger) {
        throw std::invalid_argument("StringTableDatabase: every dependency must be given");
    }
}

std::string StringTableDatabase::TableAssetKey(const std::string& table,
                                               const std::string& language) {
    // The result serves both as the asset key and as the key in `_tables`, so tables of several
    // languages can be kept side by side.
    return table + "." + language;
}

// A failed load keeps the defaults for later calls as well. A cancellation is not caught here, so
// `_settings` stays empty and the next call loads again.
Task<LocalizationSettings> StringTableDatabase::Settings(CancellationToken cancellationToken) {
    if (_settings) {
        co_return *_settings;
    }
    LocalizationSettings settings;
    try {
        auto loaded = co_await _assetProvider->LoadAsset<LocalizationSettings>(
            LocalizationSettings::AssetKey, cancellationToken);
        if (loaded) {
            settings = *loaded;
        }
    } catch (const engine::assets::AssetLoadError& error) {
        _logger->Warning(error, "Localization settings not loaded, using the defaults");
    }
    // Two lookups may have loaded them at once; the first one kept wins.
    if (!_settings) {
        _settings = settings;
    }
    co_return *_settings;
}

Task<std::shared_ptr<const StringTableDatabase::Table>> StringTableDatabase::LoadTable(
    std::string assetKey, CancellationToken cancellationToken) {
    if (const auto it = _tables.find(assetKey); it != _tables.end()) {
        co_return it->second;
    }
    auto table = std::make_shared<Table>();
    try {
        const auto text = co_await _assetProvider->LoadAsset<engine::assets::TextAsset>(
            assetKey, cancellationToken);
        if (text) {
            const nlohmann::json json = nlohmann::json::parse(text->Text());
            if (!json.is_object()) {
                throw std::runtime_error("a string table is a JSON object");
            }
            // One bad entry does not spoil the table: {"ok": "Yes", "count": 3} keeps "ok" and
            // only logs a warning for "count".
            for (const auto& [key, value] : json.items()) {
                if (value.is_string()) {
                    table->emplace(key, value.get<std::string>());
                } else {
                    _logger->Warning("String table {0}: entry {1} is not a text", assetKey, key);
                }
            }
        }
    } catch (const engine::async::OperationCanceledException&) {
        // Must not reach the `emplace` below, which would keep an empty table for a language whose
        // load was merely cancelled.
        throw;
    } catch (const engine::assets::AssetLoadError&) {
        // No table for this language: the lookup falls back.
    } catch (const nlohmann::json::exception& error) {
        // Parsing fails before any entry is added, so an empty table is kept and lookups move on
        // to the fallback.
        _logger->Error(error, "String table {0} is not valid JSON", assetKey);
    } catch (const std::runtime_error& error) {
        _logger->Error(error, "String table {0} cannot be read", assetKey);
    }
    // If two lookups loaded the same table at once, `emplace` keeps the first and drops the
    // second, and both callers get the kept one.
    const auto [it, inserted] = _tables.emplace(assetKey, std::move(table));
    co_return it->second;
}

Task<std::string> StringTableDatabase::GetLocalizedString(std::string tableKey,
                                                          std::string entryKey,
                                                          CancellationToken cancellationToken) {
    const LocalizationSettings settings = co_await Settings(cancellationToken);
    // Read on every lookup, so a changed system language takes effect with the next text.
    const std::string language = _deviceInfo->SystemLanguage();
    const auto own = co_await LoadTable(TableAssetKey(tableKey, language), cancellationToken);
    if (const auto it = own->find(entryKey); it != own->end()) {
        co_return it->second;
    }
    // With "German" as system language and the default settings, "Strings.German" is tried before
    // "Strings.English". When the system language is the fallback itself, its table has just been
    // searched and is not tried twice.
    if (language != settings.fallbackLanguage) {
        const auto fallback = co_await LoadTable(TableAssetKey(tableKey, settings.fallbackLanguage),
                                                 cancellationToken);
        if (const auto it = fallback->find(entryKey); it != fallback->end()) {
            co_return it->second;
        }
    }
    _logger->Warning("No localized text for {0} in table {1}", entryKey, tableKey);
    co_return entryKey;
}

Task<std::string> StringTableDatabase::GetLocalizedString(std::string entryKey,
                                                          CancellationToken cancellationToken) {
    // Needed here only for the table name; the overload called next asks for the settings again
    // and gets the kept copy.
    const LocalizationSettings settings = co_await Settings(cancellationToken);
    co_return co_await GetLocalizedString(settings.defaultTable, std::move(entryKey),
                                          std::move(cancellationToken));
}

}  // namespace quendle::common::localization

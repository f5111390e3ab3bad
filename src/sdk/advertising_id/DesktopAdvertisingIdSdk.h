#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "sdk/advertising_id/AdvertisingIdInfo.h"
#include "sdk/advertising_id/DesktopAdvertisingIdSettings.h"
#include "sdk/advertising_id/IAdvertisingIdSdk.h"
#include "sdk/desktop/JsonLinesFile.h"

namespace quendle::sdk::advertising_id {

/// The advertising-identifier client on the desktop, answering as its settings say
/// (DesktopAdvertisingIdSettings). It keeps its files in `<data>/sdk/advertising_id/`:
///
/// - `device.json`: the identifier made at the first query over a data folder when the settings
///   give none (a phone keeps its advertising identifier across launches, so this does too);
/// - `requests.jsonl`: one line per query, `{"time", "id", "limitAdTracking"}` or
///   `{"time", "error"}`.
///
/// A query with an "error" configured throws std::runtime_error with that message, as the
/// platform call would. Main thread only.
class DesktopAdvertisingIdSdk final : public IAdvertisingIdSdk {
public:
    DesktopAdvertisingIdSdk(DesktopAdvertisingIdSettings settings,
                            const std::filesystem::path& dataFolder);

    AdvertisingIdInfo GetAdvertisingIdInfo() override;

    const std::filesystem::path& RequestsFile() const noexcept { return _requests.Path(); }

private:
    std::string LoadOrCreateIdentifier();

    DesktopAdvertisingIdSettings _settings;
    std::filesystem::path _folder;
    desktop::JsonLinesFile _requests;
    std::optional<std::string> _identifier;
};

}  // namespace quendle::sdk::advertising_id

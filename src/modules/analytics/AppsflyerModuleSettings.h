#pragma once

#include <boost/describe/class.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "modules/analytics/PlatformSettings.h"

namespace quendle::modules::analytics {

/// The attribution start-up settings asset ("AppsflyerModuleSettings", read with field JSON).
struct AppsflyerModuleSettings {
    /// The asset key of the settings.
    static constexpr std::string_view AssetKey = "AppsflyerModuleSettings";

    std::vector<PlatformSettings> platformSettings;
    bool isDebugging = false;

    bool IsDebugging() const noexcept { return isDebugging; }

    /// The developer key of the first entry for `runningPlatform`, or nothing.
    std::optional<std::string> GetKey(std::string_view runningPlatform) const {
        const PlatformSettings* entry = Find(runningPlatform);
        return entry != nullptr ? std::optional<std::string>(entry->ApplicationKey())
                                : std::nullopt;
    }

    /// The application id of the first entry for `runningPlatform`, or nothing.
    std::optional<std::string> GetId(std::string_view runningPlatform) const {
        const PlatformSettings* entry = Find(runningPlatform);
        return entry != nullptr ? std::optional<std::string>(entry->ApplicationID()) : std::nullopt;
    }

private:
    const PlatformSettings* Find(std::string_view runningPlatform) const {
        for (const auto& entry : platformSettings) {
            if (entry.Platform() == runningPlatform) {
                return &entry;
            }
        }
        return nullptr;
    }
};
BOOST_DESCRIBE_STRUCT(AppsflyerModuleSettings, (), (platformSettings, isDebugging))

}  // namespace quendle::modules::analytics

#pragma once

#include <string_view>

namespace quendle::common::config_service {

/// Asset keys of the configuration assets.
struct ConfigKey {
    /// The built-in defaults of the remote configuration (`DefaultRemoteConfigs`).
    static constexpr std::string_view DefaultConfigAssetKey = "DefaultRemoteConfigs";
};

}  // namespace quendle::common::config_service

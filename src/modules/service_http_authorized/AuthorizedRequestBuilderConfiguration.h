#pragma once

#include <boost/describe/class.hpp>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "modules/service_http_authorized/Environment.h"
#include "modules/service_http_authorized/EnvironmentConfiguration.h"

namespace quendle::modules::service_http_authorized {

/// The backend's settings for `AuthorizedRequestBuilder`: the environments, and the path
/// segment that names this game on the backend. Held by `AuthorizedHttpServiceInstaller`; the
/// game's asset is "assets/configs/AuthorizedRequestBuilderConfiguration.json", for example
///
///     {"environments": [{"environment": 1, "serverUrl": "http://127.0.0.1:8787",
///                        "secretVariable": "QUENDLE_BACKEND_SECRET",
///                        "portVariable": "QUENDLE_BACKEND_PORT"}],
///      "gameEndPoint": "magic-squares", "forceEnvironment": 1}
///
/// (environments as numbers: 0 Development, 1 Production).
class AuthorizedRequestBuilderConfiguration {
public:
    /// The configuration asset's key (configs/<key>.json in the assets folder).
    static constexpr std::string_view AssetKey = "AuthorizedRequestBuilderConfiguration";

    std::vector<EnvironmentConfiguration> environments;
    std::string gameEndPoint;
    /// Stored; not consulted by the builder, which always takes the first Production entry.
    service_http_authorized::Environment forceEnvironment =
        service_http_authorized::Environment::Production;

    const std::vector<EnvironmentConfiguration>& Environments() const { return environments; }
    const std::string& GameEndPoint() const { return gameEndPoint; }
    service_http_authorized::Environment ForceEnvironment() const { return forceEnvironment; }

    /// Applies each environment's settings (see EnvironmentConfiguration::ApplySettings) through
    /// `getEnvironment` (empty: std::getenv); call it once on a record read from the asset (the
    /// asset provider reads only the stored fields). Throws std::runtime_error, naming what to
    /// set, when no environment is Production, the first Production one gets no secret, or a
    /// port setting is not a port.
    void ApplySettings(const std::function<const char*(const char*)>& getEnvironment = {});

    /// Reads the asset's text and applies the settings (ApplySettings). Throws
    /// std::runtime_error when the text is not the asset's JSON, or as ApplySettings.
    static AuthorizedRequestBuilderConfiguration Load(
        std::string_view assetText,
        const std::function<const char*(const char*)>& getEnvironment = {});

    /// Load from a file. Throws std::runtime_error when it cannot be read, or as Load.
    static AuthorizedRequestBuilderConfiguration LoadFile(
        const std::filesystem::path& file,
        const std::function<const char*(const char*)>& getEnvironment = {});

    BOOST_DESCRIBE_CLASS(AuthorizedRequestBuilderConfiguration, (),
                         (environments, gameEndPoint, forceEnvironment), (), ())
};

}  // namespace quendle::modules::service_http_authorized

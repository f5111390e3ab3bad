#pragma once

#include <boost/describe/class.hpp>
#include <string_view>

namespace quendle::modules::service_http {

/// The HTTP module's settings, held by `HttpServiceInstaller` (asset
/// "assets/configs/HttpServiceConfiguration.json").
class HttpServiceConfiguration {
public:
    /// The configuration asset's key (configs/<key>.json in the assets folder).
    static constexpr std::string_view AssetKey = "HttpServiceConfiguration";

    /// Stored in the asset; not consulted (see `VerboseLoggingEnabled`).
    bool verboseLoggingEnabled = false;

    /// Whether requests go through `LoggerHttpServiceDecorator`: off in every build, whatever
    /// `verboseLoggingEnabled` holds.
    bool VerboseLoggingEnabled() const { return false; }
};
BOOST_DESCRIBE_STRUCT(HttpServiceConfiguration, (), (verboseLoggingEnabled))

}  // namespace quendle::modules::service_http

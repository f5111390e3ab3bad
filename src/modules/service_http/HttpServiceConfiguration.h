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

    /// Stored in the asset; consulted only by development builds (see `VerboseLoggingEnabled`).
    bool verboseLoggingEnabled = false;

    /// Whether requests go through `LoggerHttpServiceDecorator`: the stored flag in a
    /// development (debug) build, so a test build can switch it on; off in a release build,
    /// whatever `verboseLoggingEnabled` holds.
    bool VerboseLoggingEnabled() const {
#ifdef QUENDLE_DEBUG_BUILD
        return verboseLoggingEnabled;
#else
        return false;
#endif
    }
};
BOOST_DESCRIBE_STRUCT(HttpServiceConfiguration, (), (verboseLoggingEnabled))

}  // namespace quendle::modules::service_http

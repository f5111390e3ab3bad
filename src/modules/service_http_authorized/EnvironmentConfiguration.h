#pragma once

#include <boost/describe/class.hpp>
#include <functional>
#include <string>

#include "modules/service_http_authorized/Environment.h"

namespace quendle::modules::service_http_authorized {

/// One backend environment of `AuthorizedRequestBuilderConfiguration`: its base URL and its
/// signing secret.
///
/// The asset holds the URL and the names of two environment variables, never the secret:
/// `ApplySettings` reads the secret from `secretVariable` and, when `portVariable` names a
/// variable that is set, puts its port into the URL (so a start script can run the development
/// backend on a port of its choosing).
class EnvironmentConfiguration {
public:
    EnvironmentConfiguration() = default;
    /// An environment made in code, its settings already known.
    EnvironmentConfiguration(service_http_authorized::Environment environment,
                             std::string serverUrl, std::string secret);

    service_http_authorized::Environment environment =
        service_http_authorized::Environment::Development;
    /// The backend's base URL, without a trailing "/".
    std::string serverUrl;
    /// The environment variable that holds the signing secret ("QUENDLE_BACKEND_SECRET").
    std::string secretVariable;
    /// The environment variable that, when set, holds the port for `serverUrl`; may be empty.
    std::string portVariable;

    service_http_authorized::Environment Environment() const { return environment; }
    /// The base URL, with the port of `portVariable` once settings are applied.
    const std::string& ServerUrl() const { return serverUrl; }
    /// The signing secret; empty until settings are applied. Never log it.
    const std::string& Secret() const { return _secret; }

    /// Reads the settings named by the variables through `getEnvironment` (null when unset; an
    /// empty function means std::getenv). An unset or empty secret variable leaves the secret
    /// empty. Throws std::runtime_error when the port variable holds anything but a port
    /// (1-65535) or `serverUrl` is not an http(s) address to put a port into.
    void ApplySettings(const std::function<const char*(const char*)>& getEnvironment);

    BOOST_DESCRIBE_CLASS(EnvironmentConfiguration, (),
                         (environment, serverUrl, secretVariable, portVariable), (), ())

private:
    std::string _secret;
};

}  // namespace quendle::modules::service_http_authorized

/*
 * Picks the backend environment that requests go to, and joins its server URL, the game end point
 * and a route into one address. The pick is made on first use and then cached. Address and signing
 * secret are both read from that cached copy, so they belong to the same environment.
 */
#include "modules/service_http_authorized/AuthorizedRequestBuilder.h"

#include <stdexcept>
#include <utility>

namespace quendle::modules::service_http_authorized {

AuthorizedRequestBuilder::AuthorizedRequestBuilder(
    std::shared_ptr<AuthorizedRequestBuilderConfiguration> configuration)
    : _configuration(std::move(configuration)) {
    if (!_configuration) {
        throw std::invalid_argument("AuthorizedRequestBuilder needs a configuration");
    }
}

const EnvironmentConfiguration& AuthorizedRequestBuilder::GetActualConfiguration() {
    if (!_actualConfiguration) {
        for (const auto& environment : _configuration->Environments()) {
            if (environment.Environment() == service_http_authorized::Environment::Production) {
                // Copies the entry with its current port and secret, so the configuration's
                // settings must be applied before the first call.
                _actualConfiguration = environment;
                break;
            }
        }
        if (!_actualConfiguration) {
            throw std::runtime_error(
                "The backend configuration lists no Production environment to send requests to");
        }
    }
    return *_actualConfiguration;
}

std::string AuthorizedRequestBuilder::ComposeUrl(const std::string& route) {
    const EnvironmentConfiguration& environment = GetActualConfiguration();
    std::string url;
    // The 2 counts the two slashes, so the appends below fit without growing the string.
    url.reserve(environment.ServerUrl().size() + _configuration->GameEndPoint().size() +
                route.size() + 2);
    url.append(environment.ServerUrl())
        .append("/")
        .append(_configuration->GameEndPoint())
        .append("/")
        .append(route);
    return url;
}

}  // namespace quendle::modules::service_http_authorized

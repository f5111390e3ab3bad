#pragma once

#include <memory>
#include <optional>
#include <string>

#include "modules/service_http/HttpRequest.h"
#include "modules/service_http/RequestParams.h"
#include "modules/service_http_authorized/AuthorizedHttpRequestData.h"
#include "modules/service_http_authorized/AuthorizedRequestBuilderConfiguration.h"
#include "modules/service_http_authorized/EnvironmentConfiguration.h"
#include "modules/service_http_authorized/RequestSigner.h"

namespace quendle::modules::service_http_authorized {

/// Turns an `AuthorizedHttpRequestData` into a signed `HttpRequest` for the backend.
///
/// - URL: the environment's server URL, "/", the game end point, "/", the route (nothing else
///   between; an empty end point gives "//").
/// - Body: {"request_data":<the content's field JSON>,"sig":"<lower-case MD5 of the secret
///   followed by that exact text>"} (RequestSigner); no content sends no body and no signature.
///
/// The environment is the first `Production` entry of the configuration, chosen at the first
/// build and kept for the builder's life. Main thread only.
class AuthorizedRequestBuilder {
public:
    /// Throws std::invalid_argument for a null configuration.
    explicit AuthorizedRequestBuilder(
        std::shared_ptr<AuthorizedRequestBuilderConfiguration> configuration);

    /// Throws std::runtime_error when the configuration lists no Production environment (a
    /// configuration fault).
    template <class TContent>
    service_http::HttpRequest Build(const AuthorizedHttpRequestData<TContent>& data) {
        std::string body = data._content ? GetActualContent(*data._content) : std::string();
        return service_http::HttpRequest(
            service_http::RequestParams(ComposeUrl(data._route.value_or(std::string())),
                                        std::move(body), data._timeoutSeconds, data._requestMethod,
                                        data._header),
            data._retryService);
    }

    /// The signed body of `content` (see the class comment).
    template <class TContent>
    std::string GetActualContent(const TContent& content) {
        return RequestSigner::WriteSignedBody(content, GetActualConfiguration().Secret());
    }

    /// The environment requests go to. Throws as Build.
    const EnvironmentConfiguration& GetActualConfiguration();

private:
    std::string ComposeUrl(const std::string& route);

    std::shared_ptr<AuthorizedRequestBuilderConfiguration> _configuration;
    // A copy: the choice stays what it was even if the configuration object changes later.
    std::optional<EnvironmentConfiguration> _actualConfiguration;
};

}  // namespace quendle::modules::service_http_authorized

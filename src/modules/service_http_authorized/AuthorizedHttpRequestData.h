#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "modules/service_http/IRequestRetryService.h"
#include "modules/service_http/RequestMethod.h"
#include "modules/service_http/RequestRetryService.h"
#include "modules/user_service/IUserService.h"

namespace quendle::modules::service_http_authorized {

class AuthorizedRequestBuilder;
struct AuthorizedHttpRequestDataExtension;

/// A fluent description of one backend request, turned into a signed `HttpRequest` by
/// `AuthorizedRequestBuilder`. Its values are read only by the builder.
///
/// Defaults: no route (the operation's path below the game end point, no leading "/"), no
/// content, POST, the headers "X-API-KEY" (the user service's token when the record is made,
/// the empty text when there is none) and "accept-encoding": "gzip", a timeout of
/// `InternalTimeoutSeconds`, and a `RequestRetryService` over the record's own delays 3, 10, 20
/// ms. The token is read once, here: a record made before login carries an empty key even when
/// sent after it.
template <class TContent>
class AuthorizedHttpRequestData {
public:
    static constexpr int InternalTimeoutSeconds = 60;

    explicit AuthorizedHttpRequestData(const user_service::IUserService& userService)
        : _header{{"X-API-KEY", userService.Token().value_or(std::string())},
                  {"accept-encoding", "gzip"}},
          _retries(std::make_shared<const std::vector<int>>(std::vector<int>{3, 10, 20})),
          _retryService(std::make_shared<service_http::RequestRetryService>(_retries)) {}

    AuthorizedHttpRequestData& AddRoute(std::string route) {
        _route = std::move(route);
        return *this;
    }

    /// The record to sign and send.
    AuthorizedHttpRequestData& AddContent(TContent content) {
        _content = std::move(content);
        return *this;
    }

    AuthorizedHttpRequestData& AddRequestMethod(service_http::RequestMethod requestMethod) {
        _requestMethod = requestMethod;
        return *this;
    }

private:
    friend class AuthorizedRequestBuilder;
    friend struct AuthorizedHttpRequestDataExtension;

    std::optional<std::string> _route;
    std::optional<TContent> _content;
    service_http::RequestMethod _requestMethod = service_http::RequestMethod::Post;
    std::map<std::string, std::string> _header;
    int _timeoutSeconds = InternalTimeoutSeconds;
    std::shared_ptr<const std::vector<int>> _retries;
    std::shared_ptr<const service_http::IRequestRetryService> _retryService;
};

}  // namespace quendle::modules::service_http_authorized

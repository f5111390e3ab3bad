#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "modules/service_http/IRequestRetryService.h"
#include "modules/service_http_authorized/AuthorizedHttpRequestData.h"

namespace quendle::modules::service_http_authorized {

/// The settings of an `AuthorizedHttpRequestData` beyond route, content and method. Each
/// returns the record given, for chaining.
struct AuthorizedHttpRequestDataExtension {
    /// Replaces the whole header dictionary: "X-API-KEY" and "accept-encoding" go unless the
    /// new one holds them.
    template <class TContent>
    static AuthorizedHttpRequestData<TContent>& AddHeader(
        AuthorizedHttpRequestData<TContent>& data, std::map<std::string, std::string> header) {
        data._header = std::move(header);
        return data;
    }

    template <class TContent>
    static AuthorizedHttpRequestData<TContent>& AddTimeoutSeconds(
        AuthorizedHttpRequestData<TContent>& data, int timeoutSeconds) {
        data._timeoutSeconds = timeoutSeconds;
        return data;
    }

    /// Throws std::invalid_argument for a null policy.
    template <class TContent>
    static AuthorizedHttpRequestData<TContent>& AddRetryService(
        AuthorizedHttpRequestData<TContent>& data,
        std::shared_ptr<const service_http::IRequestRetryService> retryService) {
        if (!retryService) {
            throw std::invalid_argument("AddRetryService needs a retry policy");
        }
        data._retryService = std::move(retryService);
        return data;
    }
};

}  // namespace quendle::modules::service_http_authorized

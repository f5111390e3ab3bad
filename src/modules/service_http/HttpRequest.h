#pragma once

#include <memory>
#include <stdexcept>
#include <utility>

#include "modules/service_http/IRequestRetryService.h"
#include "modules/service_http/RequestParams.h"

namespace quendle::modules::service_http {

/// A ready request: what to send and how to retry it. Made by the request builders
/// (`DefaultRequestBuilder`, `AuthorizedRequestBuilder`). Immutable; the retry policy is shared.
class HttpRequest {
public:
    /// Throws std::invalid_argument for a null retry policy.
    HttpRequest(service_http::RequestParams requestParams,
                std::shared_ptr<const IRequestRetryService> retryService)
        : _requestParams(std::move(requestParams)), _retryService(std::move(retryService)) {
        if (!_retryService) {
            throw std::invalid_argument("HttpRequest needs a retry policy");
        }
    }

    const service_http::RequestParams& RequestParams() const { return _requestParams; }
    const IRequestRetryService& RetryService() const { return *_retryService; }

private:
    service_http::RequestParams _requestParams;
    std::shared_ptr<const IRequestRetryService> _retryService;
};

}  // namespace quendle::modules::service_http

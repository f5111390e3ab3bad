#pragma once

#include <memory>
#include <stdexcept>
#include <utility>

#include "modules/service_http/IHttpRequestService.h"

namespace quendle::modules::service_http {

/// The base of services that wrap another `IHttpRequestService` and add to what it does.
class HttpServiceDecorator : public IHttpRequestService {
public:
    /// Throws std::invalid_argument for a null service.
    explicit HttpServiceDecorator(std::shared_ptr<IHttpRequestService> httpRequestService)
        : _httpRequestService(std::move(httpRequestService)) {
        if (!_httpRequestService) {
            throw std::invalid_argument("An HTTP service decorator needs a service to wrap");
        }
    }

    using IHttpRequestService::Request;

protected:
    /// The wrapped service.
    IHttpRequestService& HttpRequestService() const { return *_httpRequestService; }

private:
    std::shared_ptr<IHttpRequestService> _httpRequestService;
};

}  // namespace quendle::modules::service_http

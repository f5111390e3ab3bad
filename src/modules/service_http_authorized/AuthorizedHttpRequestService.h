#pragma once

#include <any>
#include <memory>
#include <string>

#include "modules/service_http/ErrorType.h"
#include "modules/service_http/HttpResponse.h"
#include "modules/service_http/IHttpRequestService.h"
#include "modules/service_http_authorized/IAuthorizedHttpRequestService.h"

namespace quendle::modules::service_http_authorized {

/// The backend's request service over the plain HTTP service (see
/// IAuthorizedHttpRequestService for what it yields).
///
/// | inner response            | ErrorType       | value           | message         | code   |
/// |---------------------------|-----------------|-----------------|-----------------|--------|
/// | None                      | None            | envelope "data" | ""              | ""     |
/// | WebRequestError, envelope | WebRequestError | envelope "data" | error.message   | error.code |
/// | WebRequestError, no body  | WebRequestError | none            | ""              | ""     |
/// | WebRequestError, not JSON | WebRequestError | none            | reader's text   | ""     |
/// | any other error           | the same        | none            | inner message   | ""     |
///
/// A success whose body is empty, or whose envelope has no "data", yields no value. Main thread
/// only.
class AuthorizedHttpRequestService final : public IAuthorizedHttpRequestService {
public:
    /// Throws std::invalid_argument for a null service.
    explicit AuthorizedHttpRequestService(
        std::shared_ptr<service_http::IHttpRequestService> httpRequestService);

    using IHttpRequestService::Request;
    engine::async::Task<service_http::HttpResponse<std::any>> Request(
        service_http::HttpRequest httpRequest, const service_http::ResponseReader& reader,
        engine::async::CancellationToken token) override;

private:
    engine::async::Task<service_http::HttpResponse<std::any>> RequestGeneric(
        service_http::HttpRequest httpRequest, const service_http::ResponseReader& reader,
        engine::async::CancellationToken token);
    engine::async::Task<service_http::HttpResponse<std::any>> RequestString(
        service_http::HttpRequest httpRequest, const service_http::ResponseReader& reader,
        engine::async::CancellationToken token);
    static service_http::HttpResponse<std::any> HandleWebRequestErrors(
        const std::string& errorMessage, service_http::ErrorType errorType,
        const service_http::ResponseReader& reader);

    std::shared_ptr<service_http::IHttpRequestService> _httpRequestService;
};

}  // namespace quendle::modules::service_http_authorized

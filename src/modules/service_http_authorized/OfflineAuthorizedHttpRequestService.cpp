/*
 * Answers each request with a finished task holding an error response, leaving the request, reader
 * and token unused. The reason stored at construction becomes the message of each answer, so
 * callers handle it through the same path as a failed web request.
 */
#include "modules/service_http_authorized/OfflineAuthorizedHttpRequestService.h"

#include <utility>

namespace quendle::modules::service_http_authorized {

OfflineAuthorizedHttpRequestService::OfflineAuthorizedHttpRequestService(std::string reason)
    : _reason(std::move(reason)) {}

engine::async::Task<service_http::HttpResponse<std::any>>
OfflineAuthorizedHttpRequestService::Request(service_http::HttpRequest,
                                             const service_http::ResponseReader&,
                                             engine::async::CancellationToken) {
    return engine::async::Task<service_http::HttpResponse<std::any>>::FromResult(
        service_http::HttpResponse<std::any>(std::nullopt, service_http::ErrorType::WebRequestError,
                                             _reason, "0"));
}

}  // namespace quendle::modules::service_http_authorized

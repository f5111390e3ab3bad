#pragma once

#include <any>
#include <optional>
#include <utility>

#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "modules/service_http/HttpRequest.h"
#include "modules/service_http/HttpResponse.h"
#include "modules/service_http/ResponseReader.h"

namespace quendle::modules::service_http {

/// Sends requests and reports every outcome as a response value.
///
/// `Request<TResponse>` always completes with an `HttpResponse`: cancellation, transport
/// failures, bad statuses and unreadable bodies come back as its `ErrorType`, `ErrorMessage` and
/// `ErrorCode`, never as a failure of the task. Main thread only: started on it, resumed on it
/// by the frame loop. Several requests may run at once.
///
/// Implementations and decorators override the type-erased `Request(request, reader, token)`;
/// callers use the typed template.
class IHttpRequestService {
public:
    virtual ~IHttpRequestService() = default;

    template <class TResponse>
    engine::async::Task<HttpResponse<TResponse>> Request(HttpRequest httpRequest,
                                                         engine::async::CancellationToken token) {
        HttpResponse<std::any> erased =
            co_await Request(std::move(httpRequest), ResponseReader::Of<TResponse>(), token);
        const auto errorType = erased.ErrorType();
        std::string errorMessage = erased.ErrorMessage();
        std::string errorCode = erased.ErrorCode();
        std::optional<TResponse> value;
        if (erased.HasResponse()) {
            value.emplace(std::any_cast<TResponse>(std::move(erased).Response()));
        }
        co_return HttpResponse<TResponse>(std::move(value), errorType, std::move(errorMessage),
                                          std::move(errorCode));
    }

    /// The request with the response type erased: a successful response holds a value of the
    /// reader's type. `reader` must outlive the task.
    virtual engine::async::Task<HttpResponse<std::any>> Request(
        HttpRequest httpRequest, const ResponseReader& reader,
        engine::async::CancellationToken token) = 0;
};

}  // namespace quendle::modules::service_http

/*
 * Sends a ready request through the HTTP client and turns whatever happens into a response value.
 * `Request` loops: it sends, waits and sends again after a connection error if the request's
 * policy allows, then hands a completed answer to `ParseResult`. Inside the loop every problem
 * travels as an exception, and `MapFailure` translates it into an error type at the end, so
 * awaiting callers check the response instead of catching. The retry count lives in the coroutine,
 * not in the service.
 */
#include "modules/service_http/HttpService.h"

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/async/Delay.h"
#include "engine/async/OperationCanceledException.h"
#include "engine/http/HttpMethod.h"
#include "modules/service_http/RequestException.h"

namespace quendle::modules::service_http {

namespace {

using engine::async::CancellationToken;
using engine::async::Task;
using engine::http::HttpFailureReason;
using engine::http::HttpOutcome;

/// The exchange failed at the HTTP level: an error status, or no complete answer. Carries what
/// the server sent, which the authorized layer reads for the backend's error record.
class WebRequestFailure : public std::runtime_error {
public:
    WebRequestFailure(std::string body, long status)
        : std::runtime_error("web request failed"), _body(std::move(body)), _status(status) {}

    const std::string& Body() const { return _body; }
    long Status() const { return _status; }

private:
    std::string _body;
    long _status;
};

engine::http::HttpMethod ToHttpMethod(RequestMethod method) {
    switch (method) {
        case RequestMethod::Post:
            return engine::http::HttpMethod::Post;
        case RequestMethod::Get:
            return engine::http::HttpMethod::Get;
        case RequestMethod::Put:
            return engine::http::HttpMethod::Put;
        case RequestMethod::Delete:
            return engine::http::HttpMethod::Delete;
        case RequestMethod::Patch:
            return engine::http::HttpMethod::Patch;
    }
    // Reached only for a value outside the enumerators. The throw happens inside the try of
    // `Request`, so the caller sees an `Unknown` response with this text.
    throw std::invalid_argument("Unknown request method " +
                                std::to_string(static_cast<int>(method)));
}

// Nothing reached the server, so sending again cannot repeat an operation.
bool IsConnectionError(const HttpOutcome& outcome) {
    return outcome.failure == HttpFailureReason::ConnectionFailed ||
           outcome.failure == HttpFailureReason::HostNotFound;
}

HttpResponse<std::any> Failed(ErrorType errorType, std::string message, std::string code = {}) {
    return HttpResponse<std::any>(std::nullopt, errorType, std::move(message), std::move(code));
}

// Rethrows the stored exception to pick a handler by its type. The std::exception handler must
// stay below the specific ones: `WebRequestFailure` derives from it and would otherwise turn into
// `Unknown`, losing its body and status.
HttpResponse<std::any> MapFailure(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const engine::async::OperationCanceledException& canceled) {
        return Failed(ErrorType::RequestCanceled, canceled.what());
    } catch (const RequestException& request) {
        return Failed(request.ErrorType(), request.Message());
    } catch (const WebRequestFailure& web) {
        // The server's body becomes the message and the status the code: a 404 with body "gone"
        // gives message "gone" and code "404".
        return Failed(ErrorType::WebRequestError, web.Body(), std::to_string(web.Status()));
    } catch (const std::exception& other) {
        return Failed(ErrorType::Unknown, other.what());
    } catch (...) {
        return Failed(ErrorType::Unknown, "unknown failure");
    }
}

}  // namespace

HttpService::HttpService(std::shared_ptr<engine::http::IHttpClient> client)
    : _client(std::move(client)) {
    if (!_client) {
        throw std::invalid_argument("HttpService needs an HTTP client");
    }
}

// `reader` is kept as a reference across every suspension, so it must outlive the task; the
// request and the token are held by value.
Task<HttpResponse<std::any>> HttpService::Request(HttpRequest httpRequest,
                                                  const ResponseReader& reader,
                                                  CancellationToken token) {
    std::exception_ptr failure;
    try {
        // Retries already made, as the policy is asked: 0 after the first failed send, 1 after the
        // second.
        int retries = 0;
        while (true) {
            HttpOutcome outcome = co_await SendWebRequest(httpRequest, token);
            // Tested before the other failures, so a cancelled request is neither retried nor
            // reported as a web error.
            if (outcome.failure == HttpFailureReason::Cancelled) {
                // Cancelled by the token, or the client went away mid-request.
                throw engine::async::OperationCanceledException();
            }
            if (IsConnectionError(outcome)) {
                const bool retry =
                    co_await TryRequestRetry(httpRequest.RetryService(), retries, token);
                if (retry) {
                    ++retries;
                    continue;
                }
            }
            // A connection error whose retry was declined falls through to here. Statuses from 400
            // up also throw, while a 302 goes on to `ParseResult`.
            if (!outcome.IsCompleted() || outcome.status >= 400) {
                throw WebRequestFailure(std::move(outcome.body), outcome.status);
            }
            co_return ParseResult(outcome, reader);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    co_return MapFailure(failure);
}

engine::http::HttpClientRequest HttpService::GetWebRequest(const RequestParams& requestParams) {
    engine::http::HttpClientRequest request;
    request.url = requestParams.Path();
    request.method = ToHttpMethod(requestParams.RequestMethod());
    request.body = requestParams.Content();
    request.timeoutSeconds = requestParams.Timeout();
    // SetHeader: every entry, in the dictionary's order.
    request.headers.assign(requestParams.Header().begin(), requestParams.Header().end());
    return request;
}

// Not a coroutine itself: the client request is built at the call, anew for each attempt, from the
// unchanged `httpRequest`.
Task<HttpOutcome> HttpService::SendWebRequest(const HttpRequest& httpRequest,
                                              CancellationToken token) {
    return _client->Send(GetWebRequest(httpRequest.RequestParams()), std::move(token));
}

Task<bool> HttpService::TryRequestRetry(const IRequestRetryService& retryService, int retries,
                                        CancellationToken token) {
    int delayMs = 0;
    if (!retryService.RetryAvailable(retries, delayMs)) {
        co_return false;
    }
    // The delay is in milliseconds and the wait in seconds: 3 becomes 0.003. Dividing by an
    // integer 1000 would give 0 and drop the wait.
    co_await engine::async::DelayRealtime(delayMs / 1000.0, token);
    co_return true;
}

HttpResponse<std::any> HttpService::ParseResult(const HttpOutcome& outcome,
                                                const ResponseReader& reader) {
    // The status is below 400 by now, so this refuses answers such as 201, 204 or 302, even when
    // they carry a body.
    if (outcome.status != SuccessCode) {
        // A completed exchange has no error text of its own.
        throw RequestException(ErrorType::RequestParseError, std::string());
    }
    // An empty body skips the reader and counts as success without a value, so `HasResponse` is
    // false while `IsSuccess` is true.
    if (outcome.body.empty()) {
        return HttpResponse<std::any>(std::nullopt, ErrorType::None, {}, {});
    }
    // An exception from the reader leaves through here and is mapped in `Request`, so a body it
    // rejects becomes an error response.
    return HttpResponse<std::any>(reader.Read(outcome.body), ErrorType::None, {}, {});
}

}  // namespace quendle::modules::service_http

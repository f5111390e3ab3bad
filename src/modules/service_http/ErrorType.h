#pragma once

namespace quendle::modules::service_http {

/// What went wrong with a request, as an `HttpResponse` reports it.
enum class ErrorType : int {
    /// The request succeeded (status 200) and its body was read.
    None = 0,
    /// The exchange completed with a status other than 200 that is not an HTTP error (201, 204,
    /// 3xx, ...).
    RequestParseError = 1,
    /// The cancellation token was cancelled while the request ran.
    RequestCanceled = 2,
    /// No answer after every retry the request's policy allowed.
    NoResponseError = 3,
    /// The server answered 4xx or 5xx, or no answer arrived (connection failure, timeout).
    WebRequestError = 4,
    /// Anything else, for example a 200 body that is not the JSON of the expected record.
    Unknown = 5,
};

}  // namespace quendle::modules::service_http

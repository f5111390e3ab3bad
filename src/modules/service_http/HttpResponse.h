#pragma once

#include <optional>
#include <string>
#include <utility>

#include "modules/service_http/ErrorType.h"

namespace quendle::modules::service_http {

/// The outcome of one request: the value read from the body, or what went wrong. Immutable.
///
/// `ErrorCode` is empty except for a `WebRequestError` of the plain HTTP service, where it is
/// the HTTP status in decimal ("0" when no answer arrived); the authorized service puts the
/// backend's error code there instead.
template <class TResponse>
class HttpResponse {
public:
    /// Message before code, as every caller writes them.
    HttpResponse(std::optional<TResponse> response, service_http::ErrorType errorType,
                 std::string errorMessage, std::string errorCode)
        : _response(std::move(response)),
          _errorType(errorType),
          _errorCode(std::move(errorCode)),
          _errorMessage(std::move(errorMessage)) {}

    /// The value read; a default-constructed value when there is none (see HasResponse).
    const TResponse& Response() const& { return _response ? *_response : DefaultValue(); }
    TResponse Response() && { return _response ? std::move(*_response) : TResponse{}; }
    /// False when no value was read: an error, an empty body, or an envelope without "data".
    bool HasResponse() const { return _response.has_value(); }
    /// The value, or nothing.
    const std::optional<TResponse>& ResponseOrNone() const { return _response; }

    service_http::ErrorType ErrorType() const { return _errorType; }
    const std::string& ErrorCode() const { return _errorCode; }
    const std::string& ErrorMessage() const { return _errorMessage; }

    bool IsSuccess() const { return _errorType == service_http::ErrorType::None; }

private:
    static const TResponse& DefaultValue() {
        static const TResponse value{};
        return value;
    }

    std::optional<TResponse> _response;
    service_http::ErrorType _errorType;
    std::string _errorCode;
    std::string _errorMessage;
};

}  // namespace quendle::modules::service_http

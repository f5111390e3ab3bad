#pragma once

#include <exception>
#include <string>
#include <utility>

#include "modules/service_http/ErrorType.h"

namespace quendle::modules::service_http {

/// A failed request inside the HTTP service. It never leaves the service: the service turns it
/// into an `HttpResponse` with this error type and message.
class RequestException : public std::exception {
public:
    RequestException(service_http::ErrorType errorType, std::string message)
        : _errorType(errorType), _message(std::move(message)) {}

    service_http::ErrorType ErrorType() const noexcept { return _errorType; }
    const std::string& Message() const noexcept { return _message; }
    const char* what() const noexcept override { return _message.c_str(); }

private:
    service_http::ErrorType _errorType;
    std::string _message;
};

}  // namespace quendle::modules::service_http

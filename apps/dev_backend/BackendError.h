#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quendle::dev_backend {

/// A refused request: the HTTP status and the "error" record of the answer envelope. Raised by
/// the request handling steps and turned into the answer by DevBackendServer; it never carries
/// a token or the secret.
class BackendError : public std::runtime_error {
public:
    BackendError(int status, std::string_view code, const std::string& message,
                 std::vector<std::string> validation = {})
        : std::runtime_error(message),
          _status(status),
          _code(code),
          _validation(std::move(validation)) {}

    int Status() const { return _status; }
    const std::string& Code() const { return _code; }
    const std::vector<std::string>& Validation() const { return _validation; }

private:
    int _status;
    std::string _code;
    std::vector<std::string> _validation;
};

}  // namespace quendle::dev_backend

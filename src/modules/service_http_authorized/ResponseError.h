#pragma once

#include <boost/describe/class.hpp>
#include <string>
#include <vector>

namespace quendle::modules::service_http_authorized {

/// The "error" member of a backend answer.
struct ResponseError {
    std::string message;
    /// One of ServerErrorCode's values, or another text the backend chose.
    std::string code;
    /// Names or descriptions of the request members that failed validation.
    std::vector<std::string> validation;
    std::string trace;
};
BOOST_DESCRIBE_STRUCT(ResponseError, (), (message, code, validation, trace))

}  // namespace quendle::modules::service_http_authorized

#pragma once

#include <string_view>

namespace quendle::modules::service_http {

/// The HTTP method of a request; the verb sent is the member's name in capitals.
enum class RequestMethod : int {
    Post = 0,
    Get = 1,
    Put = 2,
    Delete = 3,
    Patch = 4,
};

/// "POST", "GET", "PUT", "DELETE" or "PATCH".
constexpr std::string_view RequestMethodVerb(RequestMethod method) {
    switch (method) {
        case RequestMethod::Post:
            return "POST";
        case RequestMethod::Get:
            return "GET";
        case RequestMethod::Put:
            return "PUT";
        case RequestMethod::Delete:
            return "DELETE";
        case RequestMethod::Patch:
            return "PATCH";
    }
    return "POST";
}

}  // namespace quendle::modules::service_http

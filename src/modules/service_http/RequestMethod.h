#pragma once

namespace quendle::modules::service_http {

/// The HTTP method of a request; the verb sent is the member's name in capitals.
enum class RequestMethod : int {
    Post = 0,
    Get = 1,
    Put = 2,
    Delete = 3,
    Patch = 4,
};

}  // namespace quendle::modules::service_http

#pragma once

#include <boost/describe/class.hpp>
#include <string>

namespace quendle::modules::service_http_authorized {

/// Base record of every signed request content. Records derived from it write "ts" first.
struct AuthorizedRequest {
    /// The current time as Unix time in milliseconds, in decimal digits.
    static std::string CurrentTimestamp();

    /// When the record was made (Unix milliseconds, decimal digits); the backend refuses
    /// requests whose "ts" is too far from its own clock.
    std::string ts = CurrentTimestamp();
};
BOOST_DESCRIBE_STRUCT(AuthorizedRequest, (), (ts))

}  // namespace quendle::modules::service_http_authorized

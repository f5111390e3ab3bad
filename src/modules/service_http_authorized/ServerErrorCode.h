#pragma once

#include <string_view>

namespace quendle::modules::service_http_authorized {

/// The known values of ResponseError::code.
struct ServerErrorCode {
    /// The access token ("X-API-KEY") is missing, unknown or expired.
    static constexpr std::string_view ApiJwtException = "ApiJwtException";
    /// "sig" is missing or does not match the request data.
    static constexpr std::string_view ApiSigException = "ApiSigException";
    /// The body, "ts" or a request member is missing or malformed.
    static constexpr std::string_view ApiValidationException = "ApiValidationException";
    /// The social login token was refused.
    static constexpr std::string_view ApiFacebookException = "ApiFacebookException";
    static constexpr std::string_view ApiSecurityException = "ApiSecurityException";
    /// Too many requests from one device.
    static constexpr std::string_view ApiRateLimitException = "ApiRateLimitException";
};

}  // namespace quendle::modules::service_http_authorized

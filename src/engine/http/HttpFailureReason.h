#pragma once

#include <string_view>

namespace quendle::engine::http {

/// Why an exchange did not complete. `None` means it completed: a whole response arrived,
/// whatever its status.
enum class HttpFailureReason {
    None = 0,
    /// The address is not allowed (not https, and not http to 127.0.0.1 or localhost) or not a
    /// valid URL; nothing was sent.
    RefusedUrl,
    /// A header name or value that cannot be sent (line breaks, empty name); nothing was sent.
    InvalidRequest,
    /// The caller cancelled, or the client was destroyed while the exchange ran.
    Cancelled,
    /// The total time, the connect time or the stall limit (no byte for a while) ran out.
    Timeout,
    HostNotFound,
    /// The server could not be reached (connection refused, no route).
    ConnectionFailed,
    /// The TLS handshake or the verification of the server's certificate failed.
    TlsFailure,
    /// The decoded body is larger than the client's limit.
    TooLarge,
    /// The connection broke during the exchange, or the server answered nothing or garbage.
    ConnectionLost,
    /// The body could not be decoded (bad gzip data).
    DecodeFailure,
    Other,
};

constexpr std::string_view HttpFailureReasonName(HttpFailureReason reason) {
    switch (reason) {
        case HttpFailureReason::None:
            return "None";
        case HttpFailureReason::RefusedUrl:
            return "RefusedUrl";
        case HttpFailureReason::InvalidRequest:
            return "InvalidRequest";
        case HttpFailureReason::Cancelled:
            return "Cancelled";
        case HttpFailureReason::Timeout:
            return "Timeout";
        case HttpFailureReason::HostNotFound:
            return "HostNotFound";
        case HttpFailureReason::ConnectionFailed:
            return "ConnectionFailed";
        case HttpFailureReason::TlsFailure:
            return "TlsFailure";
        case HttpFailureReason::TooLarge:
            return "TooLarge";
        case HttpFailureReason::ConnectionLost:
            return "ConnectionLost";
        case HttpFailureReason::DecodeFailure:
            return "DecodeFailure";
        case HttpFailureReason::Other:
            return "Other";
    }
    return "Other";
}

}  // namespace quendle::engine::http

#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace quendle::dev_backend {

/// A request body {"request_data": …, "sig": …} taken apart for checking.
struct SignedRequest {
    /// Reads a body. Raises BackendError: ApiValidationException when the body is not a JSON
    /// object with exactly one "request_data" object, ApiSigException when "sig" is missing or
    /// not a string.
    static SignedRequest Read(std::string_view body);

    /// Whether "sig" is the signature of `requestDataText` with `secret` (RequestSigner::Sign),
    /// compared in constant time. This is the server's check of every request.
    bool SignedWith(std::string_view secret) const;

    /// The "request_data" value, parsed.
    nlohmann::ordered_json requestData;
    /// The exact text of "request_data" as it stands in the body: the text that was signed.
    std::string requestDataText;
    std::string sig;
};

}  // namespace quendle::dev_backend

#pragma once

#include <string>
#include <utility>

#include "engine/http/HttpHeaders.h"
#include "engine/http/HttpMethod.h"

namespace quendle::engine::http {

/// One exchange for `HttpClient`.
///
/// Deliberately not an aggregate (it has constructors): g++ 12 destroys a brace-initialised
/// aggregate temporary twice when it appears inside a `co_await` expression, so
/// `co_await client.Send({.url = ...})` must not compile. Build the request, then send it.
struct HttpClientRequest {
    HttpClientRequest() = default;
    explicit HttpClientRequest(std::string url, HttpMethod method = HttpMethod::Get)
        : url(std::move(url)), method(method) {}

    /// https, or http to 127.0.0.1 or localhost only; anything else is refused unsent.
    std::string url{};
    HttpMethod method = HttpMethod::Get;
    /// Sent in this order. Nothing is added but what HTTP needs (Host, Content-Length) and curl's
    /// "Accept: */*"; in particular no Content-Type unless given here. An "Accept-Encoding" entry
    /// is sent as given and its encodings (gzip, deflate, br, zstd) are decoded.
    HttpHeaders headers{};
    /// Sent when not empty (for any method but HEAD); POST, PUT and PATCH send it even when empty.
    std::string body{};
    /// Limit of the whole exchange, connection included; 0 or less means none (the stall limit of
    /// the client still applies).
    double timeoutSeconds = 60;
    /// Asks for a gzip-compressed answer ("Accept-Encoding: gzip") and decodes it.
    bool acceptGzip = false;
};

}  // namespace quendle::engine::http

#pragma once

#include <chrono>
#include <cstddef>
#include <string>

#include "engine/diagnostics/WarningSink.h"

namespace quendle::engine::http {

/// Limits an `HttpClient` holds its exchanges to. A request with a timeout of its own
/// (`HttpClientRequest::timeoutSeconds`) is bounded by that alone; the connect and stall limits
/// bound the requests that have none.
struct HttpClientOptions {
    /// Time allowed to establish the connection (TCP and TLS).
    std::chrono::milliseconds connectTimeout{10'000};
    /// An exchange that receives no byte for this long fails with `Timeout`. Whole seconds, at
    /// least one.
    std::chrono::seconds stallTimeout{20};
    /// Largest decoded body accepted; a larger one fails with `TooLarge` as soon as it is seen.
    std::size_t maxBodyBytes = 1024 * 1024;
    diagnostics::WarningSink warnings{};
    /// The libcurl to open on the first exchange (a soname or a path); empty: the one the
    /// program was built against.
    std::string library{};
};

}  // namespace quendle::engine::http

#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "engine/http/HttpFailureReason.h"
#include "engine/http/HttpHeaders.h"

namespace quendle::engine::http {

/// What became of one exchange.
///
/// Completed (`failure == None`): `status` is the response's status (any, 200 or 404 alike; a
/// redirect is not followed, its 3xx is the outcome), `body` the whole decoded body, `headers`
/// the response's header fields.
///
/// Failed: `failure` says why and `message` says it in words (for a log line). When a response
/// had begun to arrive, `status` and `headers` are its own and `body` holds what arrived before
/// the failure (possibly incomplete; empty for `TooLarge`); otherwise `status` is 0.
struct HttpOutcome {
    HttpFailureReason failure = HttpFailureReason::None;
    long status = 0;
    std::string body;
    HttpHeaders headers;
    std::string message;

    bool IsCompleted() const { return failure == HttpFailureReason::None; }
    bool HasResponse() const { return status != 0; }

    /// The value of the first header called `name` (case-insensitive), or null.
    const std::string* Header(std::string_view name) const;

    static HttpOutcome Failed(HttpFailureReason reason, std::string message) {
        HttpOutcome outcome;
        outcome.failure = reason;
        outcome.message = std::move(message);
        return outcome;
    }
};

}  // namespace quendle::engine::http

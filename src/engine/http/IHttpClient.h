#pragma once

#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "engine/http/HttpClientRequest.h"
#include "engine/http/HttpOutcome.h"

namespace quendle::engine::http {

/// Sends HTTP requests without blocking the main loop.
class IHttpClient {
public:
    virtual ~IHttpClient() = default;

    /// Sends `request`. The task always completes with an outcome and never fails: refusals,
    /// transport failures and cancellation are outcomes (`HttpFailureReason`). Cancelling
    /// `cancellationToken` ends the exchange at once, and the task completes with `Cancelled`
    /// inside the `Cancel()` call; an already cancelled token sends nothing. Main thread only
    /// (the token too is to be cancelled on the main thread).
    virtual async::Task<HttpOutcome> Send(HttpClientRequest request,
                                          async::CancellationToken cancellationToken = {}) = 0;
};

}  // namespace quendle::engine::http

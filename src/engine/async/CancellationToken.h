#pragma once

#include <functional>
#include <memory>

#include "engine/async/CancellationRegistration.h"

namespace quendle::engine::async {

namespace detail {
class CancellationState;
}

/// Tells an operation that it should stop. Copyable; copies observe the same source. A
/// default-constructed token (None()) is never cancelled. Asynchronous operations take one as
/// their last argument and fail with OperationCanceledException when it is cancelled.
class CancellationToken {
public:
    CancellationToken() noexcept = default;
    explicit CancellationToken(std::shared_ptr<detail::CancellationState> state) noexcept
        : _state(std::move(state)) {}

    /// The token that is never cancelled.
    static CancellationToken None() noexcept { return {}; }

    bool IsCancellationRequested() const noexcept;
    /// False for None(): nothing will ever cancel it, so registering is pointless.
    bool CanBeCanceled() const noexcept { return static_cast<bool>(_state); }
    /// Throws OperationCanceledException when cancellation was requested.
    void ThrowIfCancellationRequested() const;

    /// Registers a callback that runs when the token is cancelled, on the thread that calls
    /// Cancel(); at once, in this call, when it already is. A token that cannot be cancelled
    /// returns an empty registration. Throws std::invalid_argument for an empty callback.
    [[nodiscard]] CancellationRegistration Register(std::function<void()> callback) const;

    friend bool operator==(const CancellationToken&, const CancellationToken&) = default;

private:
    std::shared_ptr<detail::CancellationState> _state;
};

}  // namespace quendle::engine::async

#pragma once

#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/async/CancellationToken.h"

namespace quendle::engine::async {

namespace detail {
class CancellationState;
}

/// Signals cancellation to the tokens it hands out. Copies share one state (a handle), so a
/// source can be captured and cancelled from elsewhere.
///
/// Meant for the main thread, but Cancel() may be called from any thread without corrupting
/// state; the callbacks then run on that thread (the scheduler's waits hand their completion
/// over to the main thread in that case).
class CancellationSource {
public:
    CancellationSource();
    // Copies share the state; a move is a copy, so a moved-from source stays usable.
    CancellationSource(const CancellationSource&) = default;
    CancellationSource& operator=(const CancellationSource&) = default;

    CancellationToken Token() const noexcept;
    bool IsCancellationRequested() const noexcept;

    /// Requests cancellation: runs the token callbacks at once, in this call, in registration
    /// order. Only the first call does anything. If callbacks throw, all still run and the first
    /// exception is rethrown.
    void Cancel();

    /// Stops listening to the parents of a linked source; does not cancel.
    void Dispose() noexcept;

    /// A source that is cancelled when any of `tokens` is (at once if one already is), and can
    /// also be cancelled on its own.
    static CancellationSource CreateLinked(const std::vector<CancellationToken>& tokens);
    static CancellationSource CreateLinked(std::initializer_list<CancellationToken> tokens) {
        return CreateLinked(std::vector<CancellationToken>(tokens));
    }
    template <class... Tokens>
    static CancellationSource CreateLinked(const CancellationToken& first, const Tokens&... rest) {
        return CreateLinked(std::vector<CancellationToken>{first, CancellationToken(rest)...});
    }

private:
    std::shared_ptr<detail::CancellationState> _state;
};

}  // namespace quendle::engine::async

/*
 * Answers cancellation queries and registers callbacks by forwarding to the shared state; a token
 * without state reports no cancellation and drops the callback it is given.
 */
#include "engine/async/CancellationToken.h"

#include <stdexcept>
#include <utility>

#include "engine/async/OperationCanceledException.h"
#include "engine/async/detail/CancellationState.h"

namespace quendle::engine::async {

bool CancellationToken::IsCancellationRequested() const noexcept {
    return _state && _state->IsCancellationRequested();
}

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) {
        throw OperationCanceledException();
    }
}

CancellationRegistration CancellationToken::Register(std::function<void()> callback) const {
    if (!callback) {
        throw std::invalid_argument("CancellationToken::Register: empty callback");
    }
    if (!_state) {
        return {};
    }
    // Add checks for cancellation and stores the callback under one lock, so a concurrent Cancel
    // either finds it stored or makes Add return 0, and then it runs here.
    const auto id = _state->Add(std::move(callback));
    if (id == 0) {
        // NOLINTNEXTLINE(bugprone-use-after-move): Add leaves it untouched when it returns 0
        callback();
        return {};
    }
    return CancellationRegistration(_state, id);
}

}  // namespace quendle::engine::async

/*
 * Ties a callback's registration to the lifetime of an object. The id names the callback in the
 * shared state, and 0 means there is nothing to remove; a move hands the id over and leaves 0
 * behind.
 */
#include "engine/async/CancellationRegistration.h"

#include <utility>

#include "engine/async/detail/CancellationState.h"

namespace quendle::engine::async {

CancellationRegistration::CancellationRegistration(std::weak_ptr<detail::CancellationState> state,
                                                   std::uint64_t id) noexcept
    : _state(std::move(state)), _id(id) {}

CancellationRegistration::CancellationRegistration(CancellationRegistration&& other) noexcept
    : _state(std::move(other._state)), _id(std::exchange(other._id, 0)) {}

CancellationRegistration& CancellationRegistration::operator=(
    CancellationRegistration&& other) noexcept {
    if (this != &other) {
        // Drops the callback held so far, which would otherwise stay registered with no owner.
        Dispose();
        _state = std::move(other._state);
        _id = std::exchange(other._id, 0);
    }
    return *this;
}

CancellationRegistration::~CancellationRegistration() {
    Dispose();
}

void CancellationRegistration::Dispose() noexcept {
    // Cleared first, so a second call finds 0 and removes nothing.
    const auto id = std::exchange(_id, 0);
    if (id == 0) {
        _state.reset();
        return;
    }
    if (auto state = _state.lock()) {
        try {
            state->Remove(id);
        } catch (...) {
            // Removing never throws but for a failed lock; a registration must dispose quietly.
        }
    }
    _state.reset();
}

}  // namespace quendle::engine::async

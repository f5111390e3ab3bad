/*
 * Keeps a mutex-guarded map of work in progress. Acquire adds an entry under a fresh id and
 * returns a Hold with that id and a weak reference to the shared state; letting the Hold go erases
 * the entry. Id 0 marks an empty Hold.
 */
#include "engine/async/BusyResources.h"

#include <utility>

namespace quendle::engine::async {

// Zeroing the source's id keeps its destructor from erasing the entry that now belongs here.
BusyResources::Hold::Hold(Hold&& other) noexcept
    : _state(std::move(other._state)), _id(std::exchange(other._id, 0)) {}

BusyResources::Hold& BusyResources::Hold::operator=(Hold&& other) noexcept {
    if (this != &other) {
        // Without this the entry held so far would stay in the map for good.
        Release();
        _state = std::move(other._state);
        _id = std::exchange(other._id, 0);
    }
    return *this;
}

void BusyResources::Hold::Release() noexcept {
    if (_id == 0) {
        return;
    }
    // This is null once the registry is gone; otherwise it keeps the mutex alive until after the
    // unlock.
    if (const auto state = _state.lock()) {
        const std::lock_guard lock(state->mutex);
        state->entries.erase(_id);
    }
    _id = 0;
    _state.reset();
}

BusyResources::BusyResources() : _state(std::make_shared<State>()) {}

BusyResources::Hold BusyResources::Acquire(std::string what) {
    const std::lock_guard lock(_state->mutex);
    const std::uint64_t id = _state->nextId++;
    _state->entries.emplace(id, Entry{std::move(what), WallClock::now()});
    return Hold(_state, id);
}

bool BusyResources::Any() const {
    const std::lock_guard lock(_state->mutex);
    return !_state->entries.empty();
}

std::size_t BusyResources::Count() const {
    const std::lock_guard lock(_state->mutex);
    return _state->entries.size();
}

std::optional<BusyResources::Entry> BusyResources::Oldest() const {
    const std::lock_guard lock(_state->mutex);
    if (_state->entries.empty()) {
        return std::nullopt;
    }
    // Ids grow with time: the first entry is the oldest.
    return _state->entries.begin()->second;
}

}  // namespace quendle::engine::async

#include "engine/async/detail/CancellationState.h"

#include <exception>
#include <utility>

#include "engine/async/CancellationRegistration.h"

namespace quendle::engine::async::detail {

CancellationState::~CancellationState() = default;

std::uint64_t CancellationState::Add(std::function<void()>&& callback) {
    std::lock_guard lock(_mutex);
    if (_canceled.load(std::memory_order_relaxed)) {
        return 0;
    }
    const std::uint64_t id = _nextId++;
    _callbacks.emplace(id, std::move(callback));
    return id;
}

bool CancellationState::Remove(std::uint64_t id) {
    std::function<void()> removed;  // destroyed outside the lock
    std::lock_guard lock(_mutex);
    auto it = _callbacks.find(id);
    if (it == _callbacks.end()) {
        return false;
    }
    removed = std::move(it->second);
    _callbacks.erase(it);
    return true;
}

void CancellationState::Cancel() {
    {
        std::lock_guard lock(_mutex);
        if (_canceled.exchange(true, std::memory_order_acq_rel)) {
            return;
        }
    }
    // A callback may dispose the registration of a later one (its wait ended), so callbacks
    // are taken out one at a time: a disposed one is never run.
    auto keepAlive = shared_from_this();
    std::exception_ptr firstFailure;
    for (;;) {
        std::function<void()> callback;
        {
            std::lock_guard lock(_mutex);
            if (_callbacks.empty()) {
                break;
            }
            auto it = _callbacks.begin();
            callback = std::move(it->second);
            _callbacks.erase(it);
        }
        try {
            callback();
        } catch (...) {
            if (!firstFailure) {
                firstFailure = std::current_exception();
            }
        }
    }
    if (firstFailure) {
        std::rethrow_exception(firstFailure);
    }
}

void CancellationState::AdoptParentRegistrations(
    std::vector<CancellationRegistration> registrations) {
    std::lock_guard lock(_mutex);
    for (auto& registration : registrations) {
        _parentRegistrations.push_back(std::move(registration));
    }
}

void CancellationState::DisposeParentRegistrations() {
    std::vector<CancellationRegistration> registrations;
    {
        std::lock_guard lock(_mutex);
        registrations.swap(_parentRegistrations);
    }
    // Disposed here, outside this state's lock (they lock their parents).
}

}  // namespace quendle::engine::async::detail

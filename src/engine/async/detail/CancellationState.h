#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace quendle::engine::async {
class CancellationRegistration;
}

namespace quendle::engine::async::detail {

/// The state behind one CancellationSource and its tokens. The callback list is guarded by a
/// mutex so Cancel() and registration may come from any thread; callbacks run on the thread
/// that calls Cancel(), outside the lock, one at a time in registration order.
class CancellationState : public std::enable_shared_from_this<CancellationState> {
public:
    CancellationState() = default;
    ~CancellationState();
    CancellationState(const CancellationState&) = delete;
    CancellationState& operator=(const CancellationState&) = delete;

    bool IsCancellationRequested() const noexcept {
        return _canceled.load(std::memory_order_acquire);
    }

    /// Adds a callback and returns its id, or 0 when the state is already cancelled (the
    /// caller then runs the callback itself; it is left untouched then).
    std::uint64_t Add(std::function<void()>&& callback);
    /// Removes a callback that has not started; false when it is gone or running.
    bool Remove(std::uint64_t id);

    /// Cancels once: runs every registered callback. Rethrows the first exception a callback
    /// threw, after all have run.
    void Cancel();

    /// Keeps the registrations with the parents of a linked source (disposed with the state).
    void AdoptParentRegistrations(std::vector<CancellationRegistration> registrations);
    void DisposeParentRegistrations();

private:
    mutable std::mutex _mutex;
    std::atomic<bool> _canceled{false};
    std::uint64_t _nextId = 1;
    std::map<std::uint64_t, std::function<void()>> _callbacks;
    std::vector<CancellationRegistration> _parentRegistrations;
};

}  // namespace quendle::engine::async::detail

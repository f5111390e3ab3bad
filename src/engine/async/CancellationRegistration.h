#pragma once

#include <cstdint>
#include <memory>

namespace quendle::engine::async {

namespace detail {
class CancellationState;
}

/// A callback registered on a CancellationToken. Move-only RAII: destroying it or calling
/// Dispose() unregisters the callback, so it will not run. A callback already running on another
/// thread is not waited for. Does not keep the source alive.
class CancellationRegistration {
public:
    CancellationRegistration() noexcept = default;
    CancellationRegistration(std::weak_ptr<detail::CancellationState> state,
                             std::uint64_t id) noexcept;
    CancellationRegistration(CancellationRegistration&& other) noexcept;
    CancellationRegistration& operator=(CancellationRegistration&& other) noexcept;
    CancellationRegistration(const CancellationRegistration&) = delete;
    CancellationRegistration& operator=(const CancellationRegistration&) = delete;
    ~CancellationRegistration();

    /// Unregisters the callback; idempotent.
    void Dispose() noexcept;
    /// True while the callback is still registered (not disposed, not yet run).
    bool IsActive() const noexcept { return _id != 0 && !_state.expired(); }

private:
    std::weak_ptr<detail::CancellationState> _state;
    std::uint64_t _id = 0;
};

}  // namespace quendle::engine::async

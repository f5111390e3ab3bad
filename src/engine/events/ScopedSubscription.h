#pragma once

#include <functional>
#include <utility>

namespace quendle::engine::events {

/// Unsubscribes a handler when it goes out of scope. Move-only. Safe when the event is gone
/// first (Event::SubscribeScoped hands out one that only weakly refers to the event).
class ScopedSubscription {
public:
    ScopedSubscription() noexcept = default;
    explicit ScopedSubscription(std::function<void()> unsubscribe) noexcept
        : _unsubscribe(std::move(unsubscribe)) {}
    ScopedSubscription(ScopedSubscription&& other) noexcept
        : _unsubscribe(std::exchange(other._unsubscribe, nullptr)) {}
    ScopedSubscription& operator=(ScopedSubscription&& other) noexcept {
        if (this != &other) {
            Reset();
            _unsubscribe = std::exchange(other._unsubscribe, nullptr);
        }
        return *this;
    }
    ScopedSubscription(const ScopedSubscription&) = delete;
    ScopedSubscription& operator=(const ScopedSubscription&) = delete;
    ~ScopedSubscription() { Reset(); }

    /// Unsubscribes now; idempotent.
    void Reset() noexcept {
        if (auto unsubscribe = std::exchange(_unsubscribe, nullptr)) {
            try {
                unsubscribe();
            } catch (...) {
            }
        }
    }

private:
    std::function<void()> _unsubscribe;
};

}  // namespace quendle::engine::events

/*
 * Refuses a signed request that its device has already sent, using a hash set for lookup and a
 * heap ordered by expiry for clean-up. Admit adds an accepted key to both under one lock and later
 * removes it from both, so the two must be changed together.
 */
#include "dev_backend/ReplayGuard.h"

#include <limits>
#include <stdexcept>

namespace quendle::dev_backend {

ReplayGuard::ReplayGuard(std::chrono::milliseconds window, std::size_t capacity)
    : _windowMs(window.count()), _capacity(capacity) {
    if (window.count() <= 0 || capacity == 0) {
        throw std::invalid_argument(
            "Signed requests must be remembered for a positive time, at least one of them");
    }
}

ReplayGuard::Outcome ReplayGuard::Admit(std::string_view deviceId, std::string_view sig,
                                        std::int64_t tsMs, std::int64_t nowMs) {
    // A signature is hexadecimal, without a line break, so a key names one pair.
    std::string key;
    key.reserve(sig.size() + 1 + deviceId.size());
    key.append(sig).push_back('\n');
    key.append(deviceId);
    // Saturates instead of overflowing for a huge ts. With a window of 60000, ts 1000000 is
    // remembered through 1060000 and dropped at 1060001.
    const std::int64_t forgetAfter = tsMs > std::numeric_limits<std::int64_t>::max() - _windowMs
                                         ? std::numeric_limits<std::int64_t>::max()
                                         : tsMs + _windowMs;

    const std::lock_guard lock(_mutex);
    while (!_expiries.empty() && _expiries.top().first < nowMs) {
        _seen.erase(_expiries.top().second);
        _expiries.pop();
    }
    if (_seen.contains(key)) {
        return Outcome::Replayed;
    }
    // Evicting a live key to make room would let its request be replayed, so the new one is
    // refused instead.
    if (_seen.size() >= _capacity) {
        return Outcome::Full;
    }
    _seen.insert(key);
    _expiries.emplace(forgetAfter, std::move(key));
    return Outcome::First;
}

}  // namespace quendle::dev_backend

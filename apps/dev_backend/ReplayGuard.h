#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <queue>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace quendle::dev_backend {

/// The signed requests accepted lately, so that each is accepted only once: a copy sent again
/// (by an eavesdropper, or a client resending the very same bytes) is told apart by its "sig".
///
/// A request is remembered until its "ts" plus `window` has passed, the moment from which the
/// timestamp check refuses it anyway; so the memory holds only the requests of the last window,
/// and at most `capacity` of them. Each request is remembered for the device it acts for: the
/// configuration request holds nothing but "ts", so two devices may well send the same one.
/// Thread-safe.
class ReplayGuard {
public:
    enum class Outcome {
        /// Not seen within the window; now remembered.
        First,
        /// The same device sent the same signed request within the window.
        Replayed,
        /// `capacity` requests of the window are remembered already; this one is not.
        Full,
    };

    /// Throws std::invalid_argument when `window` is not positive or `capacity` is 0.
    ReplayGuard(std::chrono::milliseconds window, std::size_t capacity);

    /// Checks and remembers the request signed `sig`, stamped `tsMs`, of `deviceId`, at
    /// `nowMs`; both times are Unix milliseconds.
    Outcome Admit(std::string_view deviceId, std::string_view sig, std::int64_t tsMs,
                  std::int64_t nowMs);

private:
    // When an entry is forgotten (Unix milliseconds), and its key.
    using Expiry = std::pair<std::int64_t, std::string>;

    std::int64_t _windowMs;
    std::size_t _capacity;
    std::mutex _mutex;
    std::unordered_set<std::string> _seen;
    // Soonest first: requests arrive in any order of "ts" within the window.
    std::priority_queue<Expiry, std::vector<Expiry>, std::greater<>> _expiries;
};

}  // namespace quendle::dev_backend

#pragma once

#include <chrono>

#include "utils/time/IUtcClock.h"

namespace quendle::utils::time {

/// A clock that stands still until it is set or advanced (tests, scripted runs).
class ManualUtcClock final : public IUtcClock {
public:
    explicit ManualUtcClock(std::chrono::system_clock::time_point start =
                                std::chrono::system_clock::time_point(std::chrono::hours(24)))
        : _now(start) {}

    [[nodiscard]] std::chrono::system_clock::time_point UtcNow() const override { return _now; }

    void Set(std::chrono::system_clock::time_point now) { _now = now; }
    template <class Rep, class Period>
    void Advance(std::chrono::duration<Rep, Period> by) {
        _now += std::chrono::duration_cast<std::chrono::system_clock::duration>(by);
    }

private:
    std::chrono::system_clock::time_point _now;
};

}  // namespace quendle::utils::time

#pragma once

#include <chrono>

namespace quendle::utils::time {

/// The current date and time in UTC (wall-clock time, not the game's frame clock). Services take
/// it as a dependency so that tests can set the time.
class IUtcClock {
public:
    virtual ~IUtcClock() = default;

    [[nodiscard]] virtual std::chrono::system_clock::time_point UtcNow() const = 0;
};

}  // namespace quendle::utils::time

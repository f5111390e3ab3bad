#pragma once

#include <chrono>

#include "engine/async/IClock.h"
#include "utils/time/IUtcClock.h"

namespace quendle::utils::time {

/// The wall clock as a driver that owns time sees it: the moment it was made, plus the real
/// time its frame clock has advanced since. Under a scripted run on a fixed step, durations
/// measured with it (a level's play time, the pause between interstitials) are those of the
/// run's own time, the same on every machine. The frame clock must outlive it.
class SteppedUtcClock final : public IUtcClock {
public:
    explicit SteppedUtcClock(const engine::async::IClock& frameClock)
        : _frameClock(frameClock),
          _start(std::chrono::system_clock::now()),
          _startRealTime(frameClock.RealTime()) {}

    [[nodiscard]] std::chrono::system_clock::time_point UtcNow() const override {
        const std::chrono::duration<double> elapsed(_frameClock.RealTime() - _startRealTime);
        return _start + std::chrono::duration_cast<std::chrono::system_clock::duration>(elapsed);
    }

private:
    const engine::async::IClock& _frameClock;
    std::chrono::system_clock::time_point _start;
    double _startRealTime;
};

}  // namespace quendle::utils::time

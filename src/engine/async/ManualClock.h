#pragma once

#include <memory>

#include "engine/async/IClock.h"
#include "engine/async/Scheduler.h"

namespace quendle::engine::async {

/// Drives a scheduler by hand, for tests and the fixed-step scripted driver. Owns a scheduler
/// and makes it current for its lifetime (the previous current one is restored after), so a
/// test can say "advance 0.35 s" and see exactly what a player would. Main thread.
class ManualClock {
public:
    static constexpr double DefaultStep = 1.0 / 60.0;

    ManualClock();
    ~ManualClock();
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    Scheduler& GetScheduler() noexcept { return *_scheduler; }
    const IClock& Clock() const noexcept { return _scheduler->Clock(); }
    void SetTimeScale(double scale) { _scheduler->SetTimeScale(scale); }

    /// Ticks one frame of `dt` real seconds.
    void Frame(double dt = DefaultStep);
    /// Ticks `count` frames of `dt` each.
    void Frames(int count, double dt = DefaultStep);
    /// Ticks frames of `step` until exactly `seconds` of real time have passed (the last frame
    /// is shorter when `seconds` is not a multiple of `step`). Throws std::invalid_argument for
    /// a step that is not positive.
    void Advance(double seconds, double step = DefaultStep);

private:
    Scheduler* _previous;
    std::unique_ptr<Scheduler> _scheduler;
};

}  // namespace quendle::engine::async

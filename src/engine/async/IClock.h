#pragma once

#include <cstdint>

namespace quendle::engine::async {

/// The frame clock: read-only times of the current frame, all in seconds. Game time advances
/// by the real frame delta times the time scale; real time by the delta itself. Main thread.
class IClock {
public:
    virtual ~IClock() = default;

    /// Scaled time since the clock started.
    virtual double GameTime() const noexcept = 0;
    /// Unscaled time since the clock started.
    virtual double RealTime() const noexcept = 0;
    /// Scaled duration of the current frame.
    virtual double DeltaTime() const noexcept = 0;
    /// Unscaled duration of the current frame.
    virtual double UnscaledDeltaTime() const noexcept = 0;
    /// Frames ticked so far (0 before the first frame).
    virtual std::int64_t FrameCount() const noexcept = 0;
    /// The factor from real to game time (1 by default, 0 pauses game time).
    virtual double TimeScale() const noexcept = 0;
};

}  // namespace quendle::engine::async

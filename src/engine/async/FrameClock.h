#pragma once

#include <cstdint>

#include "engine/async/IClock.h"

namespace quendle::engine::async {

/// The clock a Scheduler owns and advances once per Tick.
class FrameClock final : public IClock {
public:
    double GameTime() const noexcept override { return _gameTime; }
    double RealTime() const noexcept override { return _realTime; }
    double DeltaTime() const noexcept override { return _deltaTime; }
    double UnscaledDeltaTime() const noexcept override { return _unscaledDeltaTime; }
    std::int64_t FrameCount() const noexcept override { return _frameCount; }
    double TimeScale() const noexcept override { return _timeScale; }

    /// Throws std::invalid_argument for a negative or non-finite scale.
    void SetTimeScale(double scale);
    /// Starts the next frame. Throws std::invalid_argument for a negative or non-finite delta.
    void Advance(double realDeltaSeconds);

private:
    double _gameTime = 0.0;
    double _realTime = 0.0;
    double _deltaTime = 0.0;
    double _unscaledDeltaTime = 0.0;
    double _timeScale = 1.0;
    std::int64_t _frameCount = 0;
};

}  // namespace quendle::engine::async

/*
 * Accumulates real and scaled time side by side, one frame per Advance; a new scale affects only
 * later frames, not time already counted.
 */
#include "engine/async/FrameClock.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace quendle::engine::async {

void FrameClock::SetTimeScale(double scale) {
    if (!std::isfinite(scale) || scale < 0.0) {
        throw std::invalid_argument(
            "FrameClock::SetTimeScale: scale must be finite and >= 0, got " +
            std::to_string(scale));
    }
    _timeScale = scale;
}

void FrameClock::Advance(double realDeltaSeconds) {
    // Checked before any write, so a throw leaves the clock unchanged.
    if (!std::isfinite(realDeltaSeconds) || realDeltaSeconds < 0.0) {
        throw std::invalid_argument("FrameClock::Advance: delta must be finite and >= 0, got " +
                                    std::to_string(realDeltaSeconds));
    }
    ++_frameCount;
    _unscaledDeltaTime = realDeltaSeconds;
    // At scale 0.5, a 0.02 delta adds 0.01 to game time.
    _deltaTime = realDeltaSeconds * _timeScale;
    _realTime += realDeltaSeconds;
    _gameTime += _deltaTime;
}

}  // namespace quendle::engine::async

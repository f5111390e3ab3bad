/*
 * Adds each finished span to a sum and measures the open span from its start mark.
 */
#include "core_game/statistics/LevelTimer.h"

namespace quendle::core_game::statistics {

void LevelTimer::Start(double now) {
    _started = true;
    _accumulated = 0.0;
    _since = now;
}

void LevelTimer::Pause(double now) {
    // A repeated Pause adds nothing, since the span up to the first one is already in the sum.
    if (_started && !_paused) {
        _accumulated += now - _since;
    }
    _paused = true;
}

void LevelTimer::Resume(double now) {
    if (_paused) {
        _since = now;
    }
    _paused = false;
}

double LevelTimer::Seconds(double now) const {
    if (!_started) {
        return 0.0;
    }
    return _paused ? _accumulated : _accumulated + (now - _since);
}

}  // namespace quendle::core_game::statistics

/*
 * Passes pause and resume on to the timer, stamped with the current game time; nothing waits, so
 * the returned task is already complete.
 */
#include "core_game/statistics/LevelClock.h"

namespace quendle::core_game::statistics {

engine::async::Task<void> LevelClock::OnPause(bool isPause, engine::async::CancellationToken) {
    if (isPause) {
        _timer.Pause(_clock->GameTime());
    } else {
        _timer.Resume(_clock->GameTime());
    }
    return engine::async::Task<void>::CompletedTask();
}

}  // namespace quendle::core_game::statistics

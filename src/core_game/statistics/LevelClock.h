#pragma once

#include "core_game/statistics/LevelTimer.h"
#include "engine/async/IClock.h"
#include "utils/application_events/IApplicationEventsListener.h"

namespace quendle::core_game::statistics {

/// The level's time in game time (the frame clock's), paused while the application is in the
/// background: add it to the application's event listeners for that. The clock must outlive
/// it. Main thread only.
class LevelClock final : public utils::application_events::IApplicationEventsListener {
public:
    explicit LevelClock(const engine::async::IClock& clock) : _clock(&clock) {}

    /// Starts timing now (again from 0 when already started).
    void Start() { _timer.Start(_clock->GameTime()); }
    [[nodiscard]] bool Started() const { return _timer.Started(); }
    /// Seconds since Start, the background left out; 0 before Start.
    [[nodiscard]] double Seconds() const { return _timer.Seconds(_clock->GameTime()); }

    engine::async::Task<void> OnPause(bool isPause,
                                      engine::async::CancellationToken token) override;

private:
    const engine::async::IClock* _clock;
    LevelTimer _timer;
};

}  // namespace quendle::core_game::statistics

#pragma once

namespace quendle::core_game::statistics {

/// The time spent in one level, from `Start` on, leaving out the spans between `Pause` and
/// `Resume` (the game in the background). Times are read from one clock the caller passes in,
/// in seconds. Before `Start` it reads 0; a pause that began before `Start` holds it still
/// until `Resume`. Not thread-safe.
class LevelTimer {
public:
    void Start(double now);
    void Pause(double now);
    void Resume(double now);

    [[nodiscard]] bool Started() const { return _started; }
    [[nodiscard]] double Seconds(double now) const;

private:
    bool _started = false;
    bool _paused = false;
    double _since = 0.0;
    double _accumulated = 0.0;
};

}  // namespace quendle::core_game::statistics

#pragma once

#include <functional>
#include <vector>

#include "engine/scene/FrameRate.h"
#include "engine/tween/Ease.h"
#include "engine/tween/RotateMode.h"

namespace quendle::engine::tween::detail {

/// The state of one tween, shared by the manager's list and the Tween handles. Main thread.
class TweenCore {
public:
    /// Called once when the tween ends: true when it reached its end, false when killed.
    using FinishListener = std::function<void(bool completed)>;

    TweenCore(std::function<float()> getter, std::function<void(float)> setter, float endValue,
              double duration);

    // Options, effective when set before the tween's first update.
    Ease ease = Ease::OutQuad;
    double delay = 0.0;
    int loops = 1;  // -1: forever
    RotateMode rotateMode = RotateMode::Full;
    bool isRotation = false;
    std::function<void()> onComplete;
    std::function<bool()> isTargetAlive;         // empty: not tied to anything
    double frameRate = scene::DisplayFrameRate;  // frames per second it needs while active

    bool IsFinished() const noexcept { return _finished; }
    bool IsCompleted() const noexcept { return _finished && _completed; }
    int CompletedLoops() const noexcept { return _completedLoops; }
    /// False once the target it is tied to is gone.
    bool IsTargetAlive() const;

    /// Advances by `dt` game seconds. A failing getter, setter or callback is reported to the
    /// unobserved-failure report and ends the tween as killed.
    void Advance(double dt);
    /// Jumps to the end value and finishes as completed; nothing when already finished.
    void Complete();
    /// Finishes as killed, leaving the value where it is; nothing when already finished.
    void Kill();

    /// Adds a listener, or calls it at once when the tween has already finished.
    void AddFinishListener(FinishListener listener);

private:
    void Start();
    void Apply(float fraction);
    void Finish(bool completed);

    std::function<float()> _getter;
    std::function<void(float)> _setter;
    float _startValue = 0.0F;
    float _endValue;
    float _targetEnd;  // the end value as requested, before the rotate mode is applied
    double _duration;
    double _delayLeft = 0.0;
    double _elapsed = 0.0;  // within the current loop
    int _completedLoops = 0;
    bool _started = false;
    bool _delayTaken = false;
    bool _finished = false;
    bool _completed = false;
    std::vector<FinishListener> _listeners;
};

}  // namespace quendle::engine::tween::detail

/*
 * Runs one tween as a small state machine: the delay is used up, the start value is read, then
 * elapsed time is eased and written until the last loop ends. Completion and killing both end in
 * Finish, which releases the getter, setter and target check, then runs the completion callback
 * before the listeners. An exception from the target check, getter or setter during an update or
 * completion is reported and kills the tween.
 */
#include "engine/tween/detail/TweenCore.h"

#include <cmath>
#include <exception>
#include <stdexcept>
#include <utility>

#include "engine/async/UnobservedFailures.h"

namespace quendle::engine::tween::detail {

namespace {

// Frame deltas are summed in floating point: a loop within this of its end has ended, so
// "advance 1 s" in 1/60 s steps ends a 1 s tween on the 60th frame.
constexpr double TimeEpsilon = 1e-9;

// fmod keeps the sign of the difference and leaves it between -360 and 360, so one correction
// brings it into (-180, 180]. From 350 to 10 the difference -340 becomes 20 and the end 370, so
// the result may lie outside 0..360. An exact half turn goes the positive way.
float ShortestEnd(float start, float end) {
    float delta = std::fmod(end - start, 360.0F);
    if (delta > 180.0F) {
        delta -= 360.0F;
    } else if (delta <= -180.0F) {
        delta += 360.0F;
    }
    return start + delta;
}

}  // namespace

TweenCore::TweenCore(std::function<float()> getter, std::function<void(float)> setter,
                     float endValue, double duration)
    : _getter(std::move(getter)),
      _setter(std::move(setter)),
      _endValue(endValue),
      _targetEnd(endValue),
      _duration(duration) {
    if (!_getter || !_setter) {
        throw std::invalid_argument("Tween: the getter and the setter must not be empty");
    }
    if (!std::isfinite(duration) || duration < 0.0) {
        throw std::invalid_argument("Tween: the duration must be a finite, non-negative number");
    }
}

bool TweenCore::IsTargetAlive() const {
    return !isTargetAlive || isTargetAlive();
}

void TweenCore::Advance(double dt) {
    if (_finished) {
        return;
    }
    try {
        if (!IsTargetAlive()) {
            Kill();
            return;
        }
        // The delay is copied at the first update, so setting it later has no effect.
        if (!_delayTaken) {
            _delayTaken = true;
            _delayLeft = delay;
        }
        if (_delayLeft > 0.0) {
            // With 0.05 s left and a frame of 0.08 s this gives -0.03, and the remaining 0.03 s
            // count as playing time.
            _delayLeft -= dt;
            if (_delayLeft > TimeEpsilon) {
                return;
            }
            dt = -_delayLeft;  // the part of the frame after the delay ended
            _delayLeft = 0.0;
        }
        if (!_started) {
            Start();
        }
        _elapsed += dt;
        // A long frame can end several loops: with a duration of 0.25 and a frame of 0.6, two
        // loops are counted and 0.1 s remains, a fraction of 0.4.
        while (_elapsed >= _duration - TimeEpsilon) {
            ++_completedLoops;
            // A negative `loops` never passes this test, which makes the tween endless.
            if (loops >= 0 && _completedLoops >= loops) {
                Apply(1.0F);
                Finish(true);
                return;
            }
            if (_duration <= 0.0) {
                break;  // a zero-length loop that repeats: one loop per frame
            }
            // A loop ended within the epsilon would leave a tiny negative time; it is raised to 0.
            _elapsed = std::max(0.0, _elapsed - _duration);
        }
        Apply(_duration <= 0.0 ? 1.0F : static_cast<float>(_elapsed / _duration));
    } catch (...) {
        async::UnobservedFailures::Report(std::current_exception(), "Tween update");
        Kill();
    }
}

void TweenCore::Complete() {
    if (_finished) {
        return;
    }
    try {
        if (!IsTargetAlive()) {
            Kill();
            return;
        }
        // A tween completed during its delay must still start, since Start works out the end angle
        // of a shortest-way rotation.
        if (!_started) {
            Start();
        }
        Apply(1.0F);
    } catch (...) {
        async::UnobservedFailures::Report(std::current_exception(), "Tween completion");
        Kill();
        return;
    }
    Finish(true);
}

void TweenCore::Kill() {
    if (!_finished) {
        Finish(false);
    }
}

void TweenCore::AddFinishListener(FinishListener listener) {
    // Calling back at once keeps a late listener from waiting for an end that has passed.
    if (_finished) {
        listener(_completed);
        return;
    }
    _listeners.push_back(std::move(listener));
}

void TweenCore::Start() {
    _started = true;
    _startValue = _getter();
    if (isRotation && rotateMode == RotateMode::Shortest) {
        _endValue = ShortestEnd(_startValue, _targetEnd);
    }
}

void TweenCore::Apply(float fraction) {
    const float eased = EvaluateEase(ease, fraction);
    // The end is set exactly, not through the interpolation's rounding.
    _setter(fraction >= 1.0F ? _endValue : _startValue + (_endValue - _startValue) * eased);
}

void TweenCore::Finish(bool completed) {
    // Set before any callback runs, so that a Kill, Complete or Advance made from one returns at
    // once.
    _finished = true;
    _completed = completed;
    // The getter and setter may hold the target; drop them so a finished tween keeps nothing.
    _getter = nullptr;
    _setter = nullptr;
    isTargetAlive = nullptr;
    if (completed && onComplete) {
        auto callback = std::move(onComplete);
        try {
            callback();
        } catch (...) {
            async::UnobservedFailures::Report(std::current_exception(),
                                              "Tween completion callback");
        }
    }
    onComplete = nullptr;
    auto listeners = std::move(_listeners);
    _listeners.clear();
    for (auto& listener : listeners) {
        listener(completed);
    }
}

}  // namespace quendle::engine::tween::detail

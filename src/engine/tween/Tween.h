#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenCancelBehaviour.h"
#include "engine/tween/detail/TweenCore.h"

namespace quendle::engine::tween {

/// A handle to a running tween, made by TweenManager. Copies refer to the same tween; an empty
/// handle (default-constructed) ignores every call and reads as finished.
///
/// Options (ease, delay, loops, callback, target) take effect when set before the tween's first
/// update, that is in the same frame it was made; they return the handle so they chain:
/// `tweens.To(get, set, 1.0F, 0.25).SetEase(Ease::Linear).SetDelay(0.3).OnComplete(done);`.
///
/// Lifecycle: waiting out its delay -> playing (the start value is read through the getter at
/// its first playing update) -> finished, either completed (end value set, callback run) or
/// killed (value left where it was, no callback). Main thread only.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenCore> core) noexcept : _core(std::move(core)) {}

    /// The curve; `Ease::OutQuad` unless set.
    Tween& SetEase(Ease ease);
    /// Seconds of game time before the tween starts playing. Throws std::invalid_argument for a
    /// negative or non-finite delay.
    Tween& SetDelay(double seconds);
    /// Plays `count` loops, each restarting from the start value; -1 loops forever. Throws
    /// std::invalid_argument for 0 or a count below -1.
    Tween& SetLoops(int count);
    /// Runs once when the tween completes (not when it is killed). A callback that throws is
    /// reported to the unobserved-failure report.
    Tween& OnComplete(std::function<void()> callback);
    /// Ties the tween to a target: once `isAlive` returns false the tween is killed, before its
    /// setter would run again. See TweenLinks.h for screen objects.
    Tween& SetTarget(std::function<bool()> isAlive);
    /// The frames per second the tween needs while it is active; the loop runs at the highest
    /// rate its active tweens (and the scene) ask for, within its cap. Motion that follows input
    /// keeps the default, scene::DisplayFrameRate; a purely decorative loop (a slow turn) can
    /// ask for fewer frames. Throws std::invalid_argument for a rate that is not positive.
    Tween& SetFrameRate(double framesPerSecond);

    /// Ends the tween now: with `complete`, at its end value as if it had run out (callback and
    /// awaiters see a completion); otherwise where it is (awaiters see a cancellation).
    void Kill(bool complete = false);
    /// Kill(true).
    void Complete() { Kill(true); }

    bool IsValid() const noexcept { return static_cast<bool>(_core); }
    /// Waiting or playing, and its target (if any) alive.
    bool IsActive() const;
    /// Finished by reaching its end (or Complete).
    bool IsCompleted() const noexcept { return _core && _core->IsCompleted(); }
    /// Loops played to their end so far.
    int CompletedLoops() const noexcept { return _core ? _core->CompletedLoops() : 0; }

    /// A task that completes when the tween completes and fails with OperationCanceledException
    /// when it is killed (by Kill, its target's destruction or the manager's end). Cancelling
    /// `token` applies `behaviour` to the tween: Complete jumps to the end and the task
    /// completes normally, Kill stops it and the task fails with the cancellation. A token that
    /// is already cancelled applies the behaviour at once. The task keeps the tween's state
    /// alive, so the handle may go away before it is awaited.
    async::Task<void> ToTask(TweenCancelBehaviour behaviour = TweenCancelBehaviour::Kill,
                             async::CancellationToken token = {}) const;

private:
    std::shared_ptr<detail::TweenCore> _core;
};

}  // namespace quendle::engine::tween

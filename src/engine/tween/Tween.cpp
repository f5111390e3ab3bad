/*
 * Forwards a handle's calls to the shared core and turns the end of a tween into an awaitable
 * task. Setters that validate do so before looking at the core, so a bad value throws on an empty
 * handle too. ToTask starts a coroutine that listens for the core's finish and, when the token can
 * be cancelled, lets the token's callback end the core.
 */
#include "engine/tween/Tween.h"

#include <cmath>
#include <stdexcept>

#include "engine/async/CancellationRegistration.h"
#include "engine/async/CompletionSource.h"
#include "engine/async/OperationCanceledException.h"

namespace quendle::engine::tween {

namespace {

async::Task<void> AwaitTween(std::shared_ptr<detail::TweenCore> core,
                             TweenCancelBehaviour behaviour, async::CancellationToken token) {
    async::CompletionSource<void> finished;
    // Listening comes before the token is looked at: a core that has already finished calls the
    // listener at once, and the check below then skips registering.
    core->AddFinishListener([finished](bool completed) mutable {
        if (completed) {
            finished.TrySetResult();
        } else {
            finished.TrySetException(std::make_exception_ptr(
                async::OperationCanceledException("The tween was killed before it completed.")));
        }
    });
    // Declared outside the branch so that it lives across the co_await, until the coroutine ends.
    async::CancellationRegistration registration;
    if (!finished.IsCompleted() && token.CanBeCanceled()) {
        // The callback holds the core weakly: a tween that ended meanwhile frees its state.
        std::weak_ptr<detail::TweenCore> weak = core;
        registration = token.Register([weak, behaviour] {
            if (auto tween = weak.lock()) {
                if (behaviour == TweenCancelBehaviour::Complete) {
                    tween->Complete();
                } else {
                    tween->Kill();
                }
            }
        });
    }
    co_await finished.GetTask();
}

}  // namespace

Tween& Tween::SetEase(Ease ease) {
    if (_core) {
        _core->ease = ease;
    }
    return *this;
}

Tween& Tween::SetDelay(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0) {
        throw std::invalid_argument(
            "Tween::SetDelay: the delay must be a finite, non-negative number");
    }
    if (_core) {
        _core->delay = seconds;
    }
    return *this;
}

Tween& Tween::SetLoops(int count) {
    if (count == 0 || count < -1) {
        throw std::invalid_argument("Tween::SetLoops: the count must be positive, or -1 for ever");
    }
    if (_core) {
        _core->loops = count;
    }
    return *this;
}

Tween& Tween::SetFrameRate(double framesPerSecond) {
    // Negated so that NaN, which fails the comparison, is rejected along with 0 and negative
    // rates.
    if (!(framesPerSecond > 0.0)) {
        throw std::invalid_argument("Tween::SetFrameRate: the rate must be positive");
    }
    if (_core) {
        _core->frameRate = framesPerSecond;
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (_core) {
        _core->onComplete = std::move(callback);
    }
    return *this;
}

Tween& Tween::SetTarget(std::function<bool()> isAlive) {
    if (_core && !_core->IsFinished()) {
        _core->isTargetAlive = std::move(isAlive);
    }
    return *this;
}

void Tween::Kill(bool complete) {
    if (!_core) {
        return;
    }
    if (complete) {
        _core->Complete();
    } else {
        _core->Kill();
    }
}

bool Tween::IsActive() const {
    // Asks the target directly, so this can be false while TweenManager::ActiveCount still counts
    // the tween: the count looks only at whether the core has finished.
    return _core && !_core->IsFinished() && _core->IsTargetAlive();
}

async::Task<void> Tween::ToTask(TweenCancelBehaviour behaviour,
                                async::CancellationToken token) const {
    if (!_core) {
        // An empty handle is reported through the task, so the error surfaces at the await, not at
        // the call.
        return async::Task<void>::FromException(
            std::make_exception_ptr(std::logic_error("Tween::ToTask: the handle is empty")));
    }
    return AwaitTween(_core, behaviour, std::move(token));
}

}  // namespace quendle::engine::tween

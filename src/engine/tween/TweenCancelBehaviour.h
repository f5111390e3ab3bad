#pragma once

namespace quendle::engine::tween {

/// What cancelling the token of an awaited tween (Tween::ToTask) does.
enum class TweenCancelBehaviour {
    /// Stops the tween where it is; the await fails with OperationCanceledException.
    Kill,
    /// Jumps to the end value, runs the completion callback; the await completes normally.
    Complete,
};

}  // namespace quendle::engine::tween

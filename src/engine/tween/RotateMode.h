#pragma once

namespace quendle::engine::tween {

/// How a rotation tween reaches its end angle (degrees).
enum class RotateMode {
    /// The short way round: from 350 to 10 turns 20 degrees, and an end of -360 from 0 does not
    /// turn at all.
    Shortest,
    /// Exactly from the start angle to the end angle, also beyond a full turn: from 0 to -360
    /// turns once all the way round.
    Full,
};

}  // namespace quendle::engine::tween

#pragma once

namespace quendle::engine::tween {

/// The curve that maps a tween's elapsed fraction (0..1) to its value fraction. `OutQuad`, fast
/// at first and slowing to the end, is what a tween uses unless told otherwise.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InOutSine,
};

/// The value fraction of `ease` at elapsed fraction `t`; `t` is clamped to 0..1, and every
/// curve gives 0 at 0 and 1 at 1.
float EvaluateEase(Ease ease, float t) noexcept;

}  // namespace quendle::engine::tween

/*
 * Maps a tween's linear progress to a fraction of its value change, as a pure function of curve
 * and time that keeps no state between calls.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quendle::engine::tween {

float EvaluateEase(Ease ease, float t) noexcept {
    t = std::clamp(t, 0.0F, 1.0F);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0F - t);
        case Ease::InOutQuad:
            return t < 0.5F ? 2.0F * t * t : 1.0F - 2.0F * (1.0F - t) * (1.0F - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = 1.0F - t;
            return 1.0F - u * u * u;
        }
        // The two halves mirror each other and meet at 0.5: t = 0.25 gives 4 * 0.015625 = 0.0625,
        // and t = 0.75 gives 1 - 0.0625 = 0.9375.
        case Ease::InOutCubic: {
            if (t < 0.5F) {
                return 4.0F * t * t * t;
            }
            const float u = 1.0F - t;
            return 1.0F - 4.0F * u * u * u;
        }
        case Ease::InOutSine:
            return 0.5F * (1.0F - std::cos(std::numbers::pi_v<float> * t));
    }
    return t;
}

}  // namespace quendle::engine::tween

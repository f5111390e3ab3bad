#pragma once

#include "core_game/tutorial/SnapTarget.h"

namespace quendle::core_game::tutorial {

/// The snapping rule of the tutorial slides, in 32-bit float arithmetic throughout (the slide
/// boundaries it finds are compared exactly with the scroll view's float position).
class TutorialSnapping {
public:
    /// Velocity (scroll-view units) at or above which a released view is still flung too fast
    /// to snap.
    static constexpr float MaxSpeedScroll = 10000.0f;
    /// Seconds a snap takes.
    static constexpr float DockingDurationScroll = 0.35f;

    /// Position distance between two slides: 1 / (countSteps - 1); +infinity for one slide.
    static float StepFor(int countSteps);

    /// A released view snaps once it moves (velocity not 0 and not NaN) slower than
    /// `MaxSpeedScroll`.
    static bool ShouldSnap(float velocity);

    /// The next slide boundary in the direction of motion. A negative velocity (content moving
    /// towards later slides) takes the first boundary at or after `position`; a positive one
    /// the first at or before it, counting down from 1. No boundary found: slide 0 at 0.
    static SnapTarget GetNearestPosition(float position, float velocity, float step,
                                         int countSteps);
};

}  // namespace quendle::core_game::tutorial

/*
 * Decides whether a released scroll view should settle on a slide and which one, as pure functions
 * of position, velocity and slide count. StepFor supplies the step that GetNearestPosition walks
 * with.
 */
#include "core_game/tutorial/TutorialSnapping.h"

#include <cmath>
#include <limits>

namespace quendle::core_game::tutorial {

// Six slides give 1 / 5 = 0.2; a single slide would divide by zero, hence its own case.
float TutorialSnapping::StepFor(int countSteps) {
    if (countSteps == 1) {
        return std::numeric_limits<float>::infinity();
    }
    return 1.0f / static_cast<float>(countSteps - 1);
}

// The speed limit applies in both directions, and exactly `MaxSpeedScroll` does not snap.
bool TutorialSnapping::ShouldSnap(float velocity) {
    return velocity != 0.0f && !std::isnan(velocity) && std::fabs(velocity) < MaxSpeedScroll;
}

// With step 0.2 and position 0.5, a negative velocity walks up to 0.6, slide 3; a positive one
// walks down to 0.4, slide 2.
SnapTarget TutorialSnapping::GetNearestPosition(float position, float velocity, float step,
                                                int countSteps) {
    if (velocity < 0.0f) {
        float candidate = 0.0f;
        int slide = 0;
        while (candidate <= 1.0f) {
            if (candidate >= position) {
                return {candidate, slide};
            }
            candidate += step;
            ++slide;
        }
    } else if (velocity > 0.0f) {
        float candidate = 1.0f;
        int slide = countSteps - 1;
        while (candidate >= 0.0f) {
            if (candidate <= position) {
                return {candidate, slide};
            }
            candidate -= step;
            --slide;
        }
    }
    return {0.0f, 0};
}

}  // namespace quendle::core_game::tutorial

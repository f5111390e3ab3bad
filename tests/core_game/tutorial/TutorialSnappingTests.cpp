/*
 * Tests the arithmetic that decides where the tutorial's slide view comes to rest after a swipe.
 * Positions run from 0 at the first slide to 1 at the last, and the sign of the velocity picks the
 * direction: negative goes up towards later slides, positive goes down. StepFor gives the distance
 * between slides, GetNearestPosition uses it to find the target, and ShouldSnap decides from the
 * speed alone whether to snap.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core_game/tutorial/TutorialSnapping.h"

namespace quendle::core_game::tutorial {
namespace {

// The candidates of six slides as 32-bit sums: 0, 0.2, ..., and exactly 1.0 going up; going
// down from 1 the last one is a little above 0.
float UpCandidate(int slide) {
    // Adding step by step gathers the rounding of each 32-bit sum, which a single slide * 0.2f
    // need not reproduce.
    float candidate = 0.0f;
    for (int i = 0; i < slide; ++i) {
        candidate += 0.2f;
    }
    return candidate;
}
float DownCandidate(int slide) {
    float candidate = 1.0f;
    // Slide 5 is the start at 1, so slide 4 takes one subtraction and slide 0 takes five.
    for (int i = 5; i > slide; --i) {
        candidate -= 0.2f;
    }
    return candidate;
}

struct SnapCase {
    const char* name;
    int countSteps;
    float position;
    float velocity;
    SnapTarget expected;
};

TEST(TutorialSnappingTest, ASwipeSnapsToTheNextBoundaryInItsDirection) {
    // The target is the first candidate at or beyond the position in the direction of travel. From
    // 0.17 going down, slide 1 at about 0.2 is already passed, so slide 0 is next. When no
    // candidate is left, the result is slide 0 at position 0, even for 1.2 going up.
    const SnapCase cases[] = {
        {"small drag left from the first slide goes to the second",
         6,
         0.03f,
         -500.0f,
         {UpCandidate(1), 1}},
        {"small drag right from the second slide goes back to the first",
         6,
         0.17f,
         500.0f,
         {DownCandidate(0), 0}},
        {"a position on a boundary stays there going up",
         6,
         UpCandidate(2),
         -1.0f,
         {UpCandidate(2), 2}},
        {"going up past 0.8 reaches exactly 1", 6, 0.81f, -10.0f, {1.0f, 5}},
        {"going down from the end", 6, 0.99f, 10.0f, {DownCandidate(4), 4}},
        {"going down below the last candidate finds nothing: slide 0 at 0",
         6,
         0.0f,
         10.0f,
         {0.0f, 0}},
        {"going up beyond the end finds nothing: slide 0 at 0", 6, 1.2f, -10.0f, {0.0f, 0}},
        {"overscroll before the start going up snaps to the first slide",
         6,
         -0.1f,
         -10.0f,
         {0.0f, 0}},
        {"two slides: left goes to the second", 2, 0.4f, -100.0f, {1.0f, 1}},
        {"two slides: right goes to the first", 2, 0.6f, 100.0f, {0.0f, 0}},
        {"one slide going up", 1, 0.0f, -100.0f, {0.0f, 0}},
        {"one slide dragged past its start going up: nothing found", 1, 0.05f, -100.0f, {0.0f, 0}},
        {"one slide going down", 1, 0.05f, 100.0f, {0.0f, 0}},
    };
    for (const auto& c : cases) {
        const float step = TutorialSnapping::StepFor(c.countSteps);
        const SnapTarget target =
            TutorialSnapping::GetNearestPosition(c.position, c.velocity, step, c.countSteps);
        EXPECT_EQ(target, c.expected)
            << c.name << ": got " << target.Position << " slide " << target.Slide;
    }
}

TEST(TutorialSnappingTest, FloatCandidatesEndExactlyAtOneGoingUpAndJustAboveZeroGoingDown) {
    EXPECT_EQ(UpCandidate(5), 1.0f);
    EXPECT_GT(DownCandidate(0), 0.0f);
    EXPECT_LT(DownCandidate(0), 1e-6f);
    EXPECT_EQ(TutorialSnapping::GetNearestPosition(1.0f, -1.0f, 0.2f, 6), (SnapTarget{1.0f, 5}));
    // Six slides have five gaps, giving 1 / 5 = 0.2; a single slide has no gap, and its step is
    // infinite.
    EXPECT_TRUE(std::isinf(TutorialSnapping::StepFor(1)));
    EXPECT_EQ(TutorialSnapping::StepFor(6), 0.2f);
}

TEST(TutorialSnappingTest, OnlyAMovingViewBelowTheSpeedLimitSnaps) {
    // Both ends are exclusive: zero of either sign does not snap, nor does a speed of exactly
    // 10000, while 9999.99 does. NaN must be refused too.
    struct {
        float velocity;
        bool snaps;
    } const cases[] = {
        {0.0f, false},
        {-0.0f, false},
        {std::numeric_limits<float>::quiet_NaN(), false},
        {1.0f, true},
        {-1.0f, true},
        {9999.0f, true},
        {-9999.99f, true},
        {10000.0f, false},
        {-10000.0f, false},
        {std::numeric_limits<float>::infinity(), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TutorialSnapping::ShouldSnap(c.velocity), c.snaps) << c.velocity;
    }
}

}  // namespace
}  // namespace quendle::core_game::tutorial

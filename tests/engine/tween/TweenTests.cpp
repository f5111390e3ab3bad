/*
 * Plays tweens against a manual clock and checks the values they write, how they end and what
 * their awaiters see. A tween is made by the manager and shaped through chained calls on its
 * handle; the fixture then advances frame by frame, moving the clock first and updating the
 * manager after it. The handle can complete or kill the tween, and a task made from it settles
 * with the tween. Exceptions thrown by setters and callbacks during an update do not reach the
 * test but end up as messages in the fixture's reported list.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "TweenTestFixture.h"
#include "engine/async/CancellationSource.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace quendle::engine::tween {
namespace {

using TweenEngineTest = testing::TweenTest;

/// A float with the getter and setter a tween needs, counting the writes.
struct Value {
    float value = 0.0F;
    int writes = 0;

    // Both functions capture this, so a Value must stay where it is while a tween uses it, and no
    // update may run after it is gone.
    std::function<float()> Getter() {
        return [this] { return value; };
    }
    std::function<void(float)> Setter() {
        return [this](float v) {
            value = v;
            ++writes;
        };
    }
};

TEST(EaseTest, EveryCurveRunsFromZeroToOneWithoutGoingBack) {
    for (Ease ease : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic,
                      Ease::OutCubic, Ease::InOutCubic, Ease::InOutSine}) {
        SCOPED_TRACE(static_cast<int>(ease));
        EXPECT_FLOAT_EQ(EvaluateEase(ease, 0.0F), 0.0F);
        EXPECT_FLOAT_EQ(EvaluateEase(ease, 1.0F), 1.0F);
        EXPECT_FLOAT_EQ(EvaluateEase(ease, -3.0F), 0.0F);  // clamped
        EXPECT_FLOAT_EQ(EvaluateEase(ease, 7.0F), 1.0F);
        float previous = 0.0F;
        // Starting from 0 and comparing each sample with the one before proves that the curve
        // never falls; the 1e-6 leaves room for float rounding.
        for (int i = 1; i <= 100; ++i) {
            const float v = EvaluateEase(ease, static_cast<float>(i) / 100.0F);
            EXPECT_GE(v, previous - 1e-6F) << "at " << i;
            EXPECT_LE(v, 1.0F + 1e-6F);
            previous = v;
        }
    }
    // One known point tells the curves apart: out-quad at 0.5 is 1 - 0.5 * 0.5 = 0.75, in-quad is
    // 0.5 * 0.5 = 0.25, and in-out-quad at 0.25 is 2 * 0.25 * 0.25 = 0.125.
    EXPECT_FLOAT_EQ(EvaluateEase(Ease::OutQuad, 0.5F), 0.75F);
    EXPECT_FLOAT_EQ(EvaluateEase(Ease::InQuad, 0.5F), 0.25F);
    EXPECT_FLOAT_EQ(EvaluateEase(Ease::InOutQuad, 0.25F), 0.125F);
}

TEST_F(TweenEngineTest, ALinearTweenIsAtThirtyFivePercentAfterPointThreeFiveSeconds) {
    Value v;
    Tween tween = tweens->To(v.Getter(), v.Setter(), 1.0F, 1.0).SetEase(Ease::Linear);
    EXPECT_TRUE(tweens->HasActiveTweens());
    EXPECT_EQ(v.writes, 0) << "a tween first plays in the next update";

    Advance(0.35);
    EXPECT_NEAR(v.value, 0.35F, 1e-4F);
    EXPECT_TRUE(tween.IsActive());

    Advance(0.65);  // 1 s in 1/60 s frames: ends on the 60th frame despite summed rounding
    // Compared exactly, unlike the value on the way: a finished tween must leave the end value
    // itself, not an interpolation close to it.
    EXPECT_EQ(v.value, 1.0F);
    EXPECT_TRUE(tween.IsCompleted());
    EXPECT_FALSE(tween.IsActive());
    EXPECT_FALSE(tweens->HasActiveTweens());

    const int writes = v.writes;
    Advance(0.5);
    EXPECT_EQ(v.writes, writes) << "a finished tween writes no more";
}

TEST_F(TweenEngineTest, TheDefaultEaseSlowsTowardsTheEndAndTheStartIsReadWhenPlayingBegins) {
    Value v{10.0F};
    tweens->To(v.Getter(), v.Setter(), 20.0F, 2.0);
    v.value = 12.0F;  // changed before the first update: the tween starts from here
    Advance(1.0);
    // Half of the time under the default ease covers 0.75 of the way: 12 + 8 * 0.75 = 18. Had the
    // start been read when the tween was made, the result would be 10 + 10 * 0.75 = 17.5.
    EXPECT_NEAR(v.value, 12.0F + 8.0F * 0.75F, 1e-3F);
}

TEST_F(TweenEngineTest, ADelayHoldsTheTweenBackAndItsStartIsReadWhenTheDelayEnds) {
    Value v{0.0F};
    Tween tween = tweens->To(v.Getter(), v.Setter(), 1.0F, 1.0).SetEase(Ease::Linear).SetDelay(0.5);
    Advance(0.4);
    EXPECT_EQ(v.writes, 0);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_TRUE(tweens->HasActiveTweens()) << "a waiting tween keeps the loop awake";
    v.value = 0.5F;  // changed during the delay
    Advance(0.35);   // 0.25 s into playing
    // The 0.75 s so far are 0.5 s of delay and 0.25 s of play, and the start is the changed 0.5,
    // so the value is 0.5 + 0.5 * 0.25 = 0.625.
    EXPECT_NEAR(v.value, 0.5F + 0.5F * 0.25F, 1e-3F);
    Advance(0.75);
    EXPECT_TRUE(tween.IsCompleted());
    EXPECT_EQ(v.value, 1.0F);
}

TEST_F(TweenEngineTest, TheCompletionCallbackRunsOnceOnCompletionAndNeverOnKill) {
    struct Case {
        const char* name;
        // Takes the fixture by its base type, so the case functions can call Advance only because
        // it is public there.
        std::function<void(TweenEngineTest&, Tween&)> end;
        int expectedCalls;
        float expectedValue;
    };
    // The cases differ in whether the end value is reached. Completing, or killing with true,
    // jumps to 1 and runs the callback even if no update has played; a plain kill at half time
    // leaves 0.5 and runs nothing.
    const std::vector<Case> cases = {
        {"runs out", [](TweenEngineTest& t, Tween&) { t.Advance(2.0); }, 1, 1.0F},
        {"completed early",
         [](TweenEngineTest& t, Tween& tw) {
             t.Advance(0.2);
             tw.Complete();
             // The second call must have no effect, or the callback would be counted twice.
             tw.Complete();
             t.Advance(2.0);
         },
         1, 1.0F},
        {"killed",
         [](TweenEngineTest& t, Tween& tw) {
             t.Advance(0.5);
             tw.Kill();
             // Time goes on after the kill to show that no later update moves the value or runs
             // the callback.
             t.Advance(2.0);
         },
         0, 0.5F},
        {"completed before it played", [](TweenEngineTest&, Tween& tw) { tw.Kill(true); }, 1, 1.0F},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Value v;
        int calls = 0;
        Tween tween = tweens->To(v.Getter(), v.Setter(), 1.0F, 1.0)
                          .SetEase(Ease::Linear)
                          .OnComplete([&calls] { ++calls; });
        c.end(*this, tween);
        EXPECT_EQ(calls, c.expectedCalls);
        EXPECT_NEAR(v.value, c.expectedValue, 1e-3F);
        EXPECT_FALSE(tween.IsActive());
        EXPECT_FALSE(tweens->HasActiveTweens());
    }
}

TEST_F(TweenEngineTest, AwaitingATweenCompletesWithItOrFailsWhenItIsKilled) {
    Value v;
    Tween done = tweens->To(v.Getter(), v.Setter(), 1.0F, 0.5);
    async::Task<void> awaitDone = done.ToTask();
    Value w;
    Tween killed = tweens->To(w.Getter(), w.Setter(), 1.0F, 0.5);
    async::Task<void> awaitKilled = killed.ToTask();

    Advance(0.25);
    EXPECT_FALSE(awaitDone.IsCompleted());
    // The kill settles the waiting task inside the call; no frame runs before the check that
    // follows.
    killed.Kill();
    EXPECT_TRUE(awaitKilled.IsCanceled()) << "a killed tween never completes its awaiters";
    Advance(0.25);
    EXPECT_TRUE(awaitDone.IsCompletedSuccessfully());

    // Awaiting a tween that has already finished reports its outcome at once.
    EXPECT_TRUE(done.ToTask().IsCompletedSuccessfully());
    EXPECT_TRUE(killed.ToTask().IsCanceled());
    // A default-made handle belongs to no tween, so there is no outcome to report and waiting for
    // it is a logic error, not a cancellation.
    EXPECT_THROW(Tween().ToTask().GetResult(), std::logic_error);
}

TEST_F(TweenEngineTest, CancellingAnAwaitedTweenCompletesOrKillsItAsAsked) {
    struct Case {
        TweenCancelBehaviour behaviour;
        bool cancelBeforeAwaiting;
        bool expectSuccess;
        float expectedValue;
        int expectedCallbacks;
    };
    // The behaviour decides what a cancelled token does to the tween. Complete jumps to 1, runs
    // the callback and lets the task succeed; Kill leaves the value where it was, 0.5 after half a
    // second or 0 if nothing has played, and cancels the task.
    const Case cases[] = {
        {TweenCancelBehaviour::Complete, false, true, 1.0F, 1},
        {TweenCancelBehaviour::Kill, false, false, 0.5F, 0},
        {TweenCancelBehaviour::Complete, true, true, 1.0F, 1},
        {TweenCancelBehaviour::Kill, true, false, 0.0F, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.behaviour)) +
                     (c.cancelBeforeAwaiting ? " already cancelled" : " cancelled later"));
        Value v;
        int callbacks = 0;
        async::CancellationSource source;
        Tween tween = tweens->To(v.Getter(), v.Setter(), 1.0F, 1.0)
                          .SetEase(Ease::Linear)
                          .OnComplete([&callbacks] { ++callbacks; });
        if (c.cancelBeforeAwaiting) {
            // The token is already cancelled when it reaches ToTask, so the tween must be ended by
            // that call itself.
            source.Cancel();
        }
        async::Task<void> awaited = tween.ToTask(c.behaviour, source.Token());
        if (!c.cancelBeforeAwaiting) {
            Advance(0.5);
            EXPECT_FALSE(awaited.IsCompleted());
            source.Cancel();
        }
        // No frame has run since the cancellation, so the task was settled without waiting for an
        // update.
        ASSERT_TRUE(awaited.IsCompleted()) << "cancellation acts at once";
        EXPECT_EQ(awaited.IsCompletedSuccessfully(), c.expectSuccess);
        EXPECT_EQ(awaited.IsCanceled(), !c.expectSuccess);
        EXPECT_NEAR(v.value, c.expectedValue, 1e-3F);
        EXPECT_EQ(callbacks, c.expectedCallbacks);
        EXPECT_FALSE(tween.IsActive());
        Advance(1.0);
        EXPECT_NEAR(v.value, c.expectedValue, 1e-3F) << "the tween stays ended";
    }
}

TEST_F(TweenEngineTest, AFullTurnRotationLoopWrapsToItsStartAndRepeats) {
    Value angle;
    // The turn runs at -360 / 20 = -18 degrees a second: 5 s give -90 and 19 s give -342. The loop
    // count is the largest 32-bit int, so the loops will not run out here.
    Tween rays = tweens->Rotate(angle.Getter(), angle.Setter(), -360.0F, 20.0, RotateMode::Full)
                     .SetEase(Ease::Linear)
                     .SetLoops(2147483647);
    Advance(5.0, 0.05);
    EXPECT_NEAR(angle.value, -90.0F, 0.01F);
    Advance(14.0, 0.05);
    EXPECT_NEAR(angle.value, -342.0F, 0.01F);
    Advance(6.0, 0.05);  // 25 s: the second loop restarted from 0
    EXPECT_NEAR(angle.value, -90.0F, 0.01F);
    EXPECT_EQ(rays.CompletedLoops(), 1);
    EXPECT_TRUE(tweens->HasActiveTweens());

    // One long frame may end several loops; the remainder carries into the next.
    Advance(42.5, 42.5);  // 67.5 s = 3 loops + 7.5 s
    // 67.5 s are three loops of 20 s and 7.5 s of the fourth, and 7.5 * -18 = -135. The single
    // long frame has to count both loop ends it passes.
    EXPECT_EQ(rays.CompletedLoops(), 3);
    EXPECT_NEAR(angle.value, -135.0F, 0.01F);
    rays.Kill();
    EXPECT_FALSE(tweens->HasActiveTweens());
}

TEST_F(TweenEngineTest, FiniteLoopsEndAtTheEndValueWithOneCallback) {
    Value v;
    int calls = 0;
    Tween tween = tweens->To(v.Getter(), v.Setter(), 4.0F, 1.0)
                      .SetEase(Ease::Linear)
                      .SetLoops(3)
                      .OnComplete([&calls] { ++calls; });
    Advance(2.5);
    // After 2.5 s two loops are done and the third is halfway, which gives 4 * 0.5 = 2.
    EXPECT_NEAR(v.value, 2.0F, 1e-3F);
    EXPECT_EQ(tween.CompletedLoops(), 2);
    // The total of 3.5 s passes the end of the third loop at 3 s. The value rests at the end
    // instead of wrapping to the start, and the callback runs once for the whole tween, not once a
    // loop.
    Advance(1.0);
    EXPECT_EQ(v.value, 4.0F);
    EXPECT_EQ(calls, 1);
    // Zero and -2 are refused, even on a finished tween. A count of -1 is accepted, as the test
    // that destroys the manager uses it.
    EXPECT_THROW(tween.SetLoops(0), std::invalid_argument);
    EXPECT_THROW(tween.SetLoops(-2), std::invalid_argument);
}

TEST_F(TweenEngineTest, RotationTakesTheShortWayUnlessAskedForTheFullTurn) {
    struct Case {
        float start;
        float end;
        RotateMode mode;
        float atHalf;
        float atEnd;
    };
    // Shortest turns by at most half a circle and does not wrap what it writes: from 350 to 10 it
    // adds 20, passing 360 and ending at 370, and from 10 to 350 it takes 20 away, ending at -10.
    // From 0 to -360 it does not move at all, while Full keeps whole turns.
    const Case cases[] = {
        {350.0F, 10.0F, RotateMode::Shortest, 360.0F, 370.0F},
        {10.0F, 350.0F, RotateMode::Shortest, 0.0F, -10.0F},
        {0.0F, -360.0F, RotateMode::Shortest, 0.0F, 0.0F},
        {0.0F, -360.0F, RotateMode::Full, -180.0F, -360.0F},
        {0.0F, 720.0F, RotateMode::Full, 360.0F, 720.0F},
        {0.0F, 90.0F, RotateMode::Shortest, 45.0F, 90.0F},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " -> " + std::to_string(c.end));
        Value angle{c.start};
        tweens->Rotate(angle.Getter(), angle.Setter(), c.end, 1.0, c.mode).SetEase(Ease::Linear);
        Advance(0.5);
        EXPECT_NEAR(angle.value, c.atHalf, 0.01F);
        Advance(0.5);
        EXPECT_NEAR(angle.value, c.atEnd, 0.01F);
    }
}

TEST_F(TweenEngineTest, ATweenWhoseTargetIsGoneIsKilledBeforeItWritesAgain) {
    Value v;
    bool alive = true;
    int callbacks = 0;
    Tween tween = tweens->To(v.Getter(), v.Setter(), 1.0F, 1.0)
                      .SetTarget([&alive] { return alive; })
                      .OnComplete([&callbacks] { ++callbacks; });
    // Complete governs cancellation through a token only; losing the target still cancels the
    // task.
    async::Task<void> awaited = tween.ToTask(TweenCancelBehaviour::Complete);
    Advance(0.5);
    const int writes = v.writes;
    alive = false;
    // The handle asks the target function itself, so it reports the end before any update has run.
    EXPECT_FALSE(tween.IsActive()) << "a tween of a destroyed target is over at once";
    // This update finds the target gone and kills the tween instead of writing, which settles the
    // awaiter and leaves the manager with nothing active.
    Frame();
    EXPECT_EQ(v.writes, writes);
    EXPECT_TRUE(awaited.IsCanceled());
    EXPECT_EQ(callbacks, 0);
    EXPECT_FALSE(tweens->HasActiveTweens());
    tween.Complete();
    EXPECT_EQ(v.writes, writes) << "completing after the target is gone writes nothing";
}

TEST_F(TweenEngineTest, DestroyingTheManagerKillsItsTweensAndFailsTheirAwaiters) {
    Value v;
    // Endless loops mean the task cannot finish by itself, so only the destruction of the manager
    // can settle it.
    async::Task<void> awaited = tweens->To(v.Getter(), v.Setter(), 1.0F, 1.0).SetLoops(-1).ToTask();
    Advance(0.3);
    // The fixture's scope still holds this manager as the current one. Destroying it must clear
    // that entry, and TearDown releases the scope only afterwards.
    tweens.reset();
    EXPECT_TRUE(awaited.IsCanceled());
    EXPECT_EQ(TweenManager::TryCurrent(), nullptr);
}

TEST_F(TweenEngineTest, TweensMadeOrEndedByCallbacksDuringAnUpdateAreHandledSafely) {
    Value first;
    Value second;
    Value third;
    Tween secondTween;
    Tween thirdTween = tweens->To(third.Getter(), third.Setter(), 1.0F, 10.0);
    // The callback runs inside the update in which first ends, at 0.1 s, while third still has
    // most of its 10 s to go. It adds a tween, kills another and then kills all, so the manager's
    // list is changed while it is being walked. The new tween is caught by KillAll before it has
    // played, so second is never written.
    tweens->To(first.Getter(), first.Setter(), 1.0F, 0.1).OnComplete([&] {
        // Made in the update: first plays in the next one.
        secondTween = tweens->To(second.Getter(), second.Setter(), 1.0F, 1.0);
        thirdTween.Kill();
        tweens->KillAll(false);  // inside an update: ends what runs, the list stays intact
    });
    Advance(0.1);
    EXPECT_EQ(first.value, 1.0F);
    EXPECT_FALSE(thirdTween.IsActive());
    EXPECT_FALSE(secondTween.IsActive()) << "KillAll in the callback also ended the new tween";
    EXPECT_EQ(second.writes, 0);
    Advance(1.0);
    EXPECT_EQ(second.writes, 0);
    EXPECT_FALSE(tweens->HasActiveTweens());
}

TEST_F(TweenEngineTest, AFailingSetterOrCallbackIsReportedAndEndsOnlyItsOwnTween) {
    Value good;
    tweens->To([] { return 0.0F; }, [](float) { throw std::runtime_error("setter broke"); }, 1.0F,
               1.0);
    tweens->To(good.Getter(), good.Setter(), 1.0F, 0.5).OnComplete([] {
        throw std::runtime_error("callback broke");
    });
    Advance(0.5);
    EXPECT_EQ(good.value, 1.0F);
    // The setter fails in the first frame and the callback at 0.5 s, hence the order. Each message
    // appears once because the failing tween is ended; a tween left running would report again in
    // each frame.
    EXPECT_EQ(reported, (std::vector<std::string>{"setter broke", "callback broke"}));
    EXPECT_FALSE(tweens->HasActiveTweens());
}

TEST_F(TweenEngineTest, TheManagerAsksForTheHighestRateOfItsActiveTweens) {
    Value slow;
    Value fast;
    EXPECT_EQ(tweens->FrameRate(), 0.0) << "nothing active";
    Tween decorative = tweens->To(slow.Getter(), slow.Setter(), 1.0F, 10.0).SetFrameRate(30.0);
    EXPECT_EQ(tweens->FrameRate(), 30.0) << "even before its first update";
    Tween motion = tweens->To(fast.Getter(), fast.Setter(), 1.0F, 0.25);
    Frame();
    // A tween without a rate of its own counts with the display rate, which outranks the 30 of the
    // other one.
    EXPECT_EQ(tweens->FrameRate(), scene::DisplayFrameRate) << "a default tween follows input";
    Advance(0.3);
    EXPECT_TRUE(motion.IsCompleted());
    EXPECT_EQ(tweens->FrameRate(), 30.0) << "the decorative one alone";
    decorative.Kill();
    // With nothing active the manager goes back to 0, meaning that no tween asks for frames.
    EXPECT_EQ(tweens->FrameRate(), 0.0);
}

TEST_F(TweenEngineTest, InvalidArgumentsAreRefused) {
    Value v;
    EXPECT_THROW(tweens->To(nullptr, v.Setter(), 1.0F, 1.0), std::invalid_argument);
    EXPECT_THROW(tweens->To(v.Getter(), nullptr, 1.0F, 1.0), std::invalid_argument);
    EXPECT_THROW(tweens->To(v.Getter(), v.Setter(), 1.0F, -1.0), std::invalid_argument);
    EXPECT_THROW(tweens->Update(-0.1), std::invalid_argument);
    EXPECT_THROW(tweens->To(v.Getter(), v.Setter(), 1.0F, 1.0).SetDelay(-1.0),
                 std::invalid_argument);
    // NaN needs its own case: it compares false with everything, so a plain test for rate <= 0
    // would let it through.
    for (const double rate : {0.0, -30.0, std::nan("")}) {
        EXPECT_THROW(tweens->To(v.Getter(), v.Setter(), 1.0F, 1.0).SetFrameRate(rate),
                     std::invalid_argument)
            << rate;
    }
    // In the chained calls above To had succeeded before SetDelay or SetFrameRate threw, so those
    // tweens were already made. They are cleared here so that they cannot write to v in the frame
    // below.
    tweens->KillAll();

    // Re-entering the update from a callback is refused, and reported like any failing callback.
    tweens->To(v.Getter(), v.Setter(), 1.0F, 0.0).OnComplete([this] { tweens->Update(0.0); });
    // The end value is written before the callback runs, so v reaches 1 even though the nested
    // Update throws.
    Frame();
    ASSERT_EQ(reported.size(), 1U);
    EXPECT_NE(reported[0].find("inside an update"), std::string::npos) << reported[0];
    EXPECT_EQ(v.value, 1.0F) << "a zero-length tween ends at its first update";
}

}  // namespace
}  // namespace quendle::engine::tween

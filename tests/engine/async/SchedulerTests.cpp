/*
 * Tests the waits that the scheduler drives, frame by frame, with a manual clock in place of real
 * time. Delay, DelayRealtime, NextFrame and WaitUntil register with the current scheduler as soon
 * as they are called, and clock->Frame or Advance then ends those that are due. The tests cover
 * when a wait ends, in which order waits resume, how cancellation takes them out, and what happens
 * to them when the scheduler goes away.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/async/CancellationSource.h"
#include "engine/async/Delay.h"
#include "engine/async/Forget.h"
#include "engine/async/NextFrame.h"
#include "engine/async/OperationCanceledException.h"
#include "engine/async/Scheduler.h"
#include "engine/async/WaitUntil.h"
#include "support/AsyncTestFixture.h"

namespace quendle::engine::async {
namespace {

using SchedulerTest = testing::AsyncTest;

TEST_F(SchedulerTest, ADelayEndsOnTheFirstFrameWhoseGameTimeReachesIt) {
    Task<void> delay = Delay(0.35);
    clock->Advance(0.34);
    EXPECT_FALSE(delay.IsCompleted());
    clock->Advance(0.01);
    EXPECT_TRUE(delay.IsCompletedSuccessfully());

    // In whole 1/60 s frames, 0.35 s is 21 frames despite rounding in the summed deltas.
    Task<void> again = Delay(0.35);
    // Twenty frames come to 0.3333 s, short of the delay; the next one brings the sum to 0.35 s.
    clock->Frames(20);
    EXPECT_FALSE(again.IsCompleted());
    clock->Frame();
    EXPECT_TRUE(again.IsCompletedSuccessfully());
}

TEST_F(SchedulerTest, AZeroOrNegativeDelayCompletesAtOnce) {
    // Both return already completed, with no frame run.
    for (double seconds : {0.0, -1.0}) {
        Task<void> delay = Delay(seconds);
        EXPECT_TRUE(delay.IsCompletedSuccessfully()) << seconds;
        Task<void> realtime = DelayRealtime(seconds);
        EXPECT_TRUE(realtime.IsCompletedSuccessfully()) << seconds;
    }
}

TEST_F(SchedulerTest, DelayHonoursTimeScaleWhileDelayRealtimeDoesNot) {
    struct Case {
        double timeScale;
        double advance;
        bool gameDone;
        bool realDone;
    };
    const Case cases[] = {
        {1.0, 1.0, true, true},  {0.5, 1.0, false, true},  // game time reached only 0.5 s
        {0.5, 2.0, true, true},  {2.0, 0.5, true, false},  // game time reached 1 s, real time 0.5 s
        {0.0, 5.0, false, true},                           // paused game time
    };
    // Game time is advance * timeScale: at scale 0.5, one real second gives 0.5 s and leaves the 1
    // s game delay waiting, while the real-time delay is done.
    for (const auto& c : cases) {
        // Becomes the current clock for this pass, so the two delays register with it and not with
        // the fixture's clock.
        ManualClock local;
        local.SetTimeScale(c.timeScale);
        Task<void> game = Delay(1.0);
        Task<void> real = DelayRealtime(1.0);
        local.Advance(c.advance);
        EXPECT_EQ(game.IsCompleted(), c.gameDone) << "scale " << c.timeScale;
        EXPECT_EQ(real.IsCompleted(), c.realDone) << "scale " << c.timeScale;
        EXPECT_NEAR(local.Clock().GameTime(), c.advance * c.timeScale, 1e-9);
        EXPECT_NEAR(local.Clock().RealTime(), c.advance, 1e-9);
    }
}

TEST_F(SchedulerTest, DelaysEndInDeadlineOrderWhateverTheOrderTheyStartedIn) {
    // A fixed seed gives the same delays on each run with the same library.
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> milliseconds(1, 2000);
    std::vector<int> expected;
    std::vector<int> ended;
    std::vector<Task<void>> tasks;
    // Each call starts its delay at once and records its length when resumed, so ended shows the
    // order of resumption.
    auto wait = [&](int ms) -> Task<void> {
        co_await Delay(ms / 1000.0);
        ended.push_back(ms);
    };
    for (int i = 0; i < 2000; ++i) {
        const int ms = milliseconds(random);
        expected.push_back(ms);
        tasks.push_back(wait(ms));
    }
    // Cancel a random third through their own sources to exercise removal from the middle.
    std::vector<CancellationSource> sources(700);
    std::vector<Task<void>> canceled;
    for (auto& source : sources) {
        // Drawn from the same 1 to 2000 ms range, so these delays lie scattered among those that
        // stay.
        canceled.push_back(Delay(milliseconds(random) / 1000.0, source.Token()));
    }
    for (auto& source : sources) {
        source.Cancel();
    }
    // 2700 delays were registered and 700 cancelled; a cancelled one leaves at once instead of
    // staying until its deadline.
    EXPECT_EQ(clock->GetScheduler().PendingWaitCount(), 2000u);

    // Steps of 1 ms up to 2 s, which covers the longest delay of 2000 ms.
    clock->Advance(2.0, 0.001);
    std::stable_sort(expected.begin(), expected.end());
    // Equal lengths look the same in both lists, so this does not tell in which order ties are
    // resumed.
    EXPECT_EQ(ended, expected);
    for (auto& task : canceled) {
        EXPECT_TRUE(task.IsCanceled());
    }
}

TEST_F(SchedulerTest, NextFrameResumesOnTheNextTickNotTheOneItStartedIn) {
    std::vector<std::int64_t> frames;
    auto loop = [&]() -> Task<void> {
        for (int i = 0; i < 3; ++i) {
            co_await NextFrame();
            // The loop waits again from inside frame 1; getting 1, 2, 3 and not 1, 1, 1 shows that
            // this new wait is left for the following frame.
            frames.push_back(clock->Clock().FrameCount());
        }
    };
    Task<void> task = loop();
    EXPECT_TRUE(frames.empty());
    clock->Frames(3);
    EXPECT_EQ(frames, (std::vector<std::int64_t>{1, 2, 3}));
    EXPECT_TRUE(task.IsCompleted());
}

TEST_F(SchedulerTest, WaitUntilTestsItsPredicateOncePerFrame) {
    int calls = 0;
    bool ready = false;
    Task<void> wait = WaitUntil([&] {
        ++calls;
        return ready;
    });
    EXPECT_EQ(calls, 1) << "tested once when it starts";
    clock->Frames(3);
    EXPECT_EQ(calls, 4);
    EXPECT_FALSE(wait.IsCompleted());
    ready = true;
    clock->Frame();
    EXPECT_EQ(calls, 5);
    EXPECT_TRUE(wait.IsCompletedSuccessfully());
    clock->Frame();
    // Once it has completed, the wait no longer calls its predicate.
    EXPECT_EQ(calls, 5);
}

TEST_F(SchedulerTest, WaitUntilOnAConditionThatHoldsCompletesAtOnce) {
    Task<void> wait = WaitUntil([] { return true; });
    EXPECT_TRUE(wait.IsCompletedSuccessfully());
}

TEST_F(SchedulerTest, APredicateThatThrowsFailsItsWait) {
    // Counts calls, not frames: the first call comes when the wait starts, so the third, which
    // throws, falls in the second frame.
    int frame = 0;
    Task<void> wait = WaitUntil([&]() -> bool {
        if (++frame == 3) {
            throw std::runtime_error("predicate broke");
        }
        return false;
    });
    clock->Frames(2);
    EXPECT_TRUE(wait.IsFaulted());
    EXPECT_THROW(wait.GetResult(), std::runtime_error);
    // A failed wait is removed, so its predicate is not called again.
    EXPECT_EQ(clock->GetScheduler().PendingWaitCount(), 0u);
}

TEST_F(SchedulerTest, CancellingALinkedSourceEndsDelayAndWaitUntilAtOnceAndDropsThem) {
    CancellationSource parent;
    CancellationSource linked = CancellationSource::CreateLinked(parent.Token());
    std::vector<std::string> log;
    // Takes the wait by value and so owns it in its own frame. The wait is registered before this
    // is called, as it is created for the argument.
    auto waitFor = [&](Task<void> wait, std::string name) -> Task<void> {
        try {
            co_await std::move(wait);
            log.push_back(name + " completed");
        } catch (const OperationCanceledException&) {
            log.push_back(name + " canceled");
        }
    };
    Task<void> delay = waitFor(Delay(10.0, linked.Token()), "delay");
    Task<void> until = waitFor(WaitUntil([] { return false; }, linked.Token()), "until");
    Task<void> frame = waitFor(NextFrame(linked.Token()), "frame");
    Task<void> realtime = waitFor(DelayRealtime(10.0, linked.Token()), "realtime");
    EXPECT_EQ(clock->GetScheduler().PendingWaitCount(), 4u);

    // Cancels the parent while the waits hold the linked source's token, so the cancellation has
    // to pass through the link.
    parent.Cancel();
    EXPECT_EQ(log, (std::vector<std::string>{"delay canceled", "until canceled", "frame canceled",
                                             "realtime canceled"}))
        << "cancellation completes the waits inside Cancel(), in registration order";
    EXPECT_EQ(clock->GetScheduler().PendingWaitCount(), 0u);
    EXPECT_FALSE(clock->GetScheduler().HasPendingWork());
}

TEST_F(SchedulerTest, AWaitOnAnAlreadyCancelledTokenFailsAtOnce) {
    CancellationSource source;
    source.Cancel();
    Task<void> delay = Delay(1.0, source.Token());
    Task<void> frame = NextFrame(source.Token());
    // The predicate already holds, yet the wait ends as cancelled: the token is looked at first.
    Task<void> until = WaitUntil([] { return true; }, source.Token());
    EXPECT_TRUE(delay.IsCanceled());
    EXPECT_TRUE(frame.IsCanceled());
    EXPECT_TRUE(until.IsCanceled());
    EXPECT_EQ(clock->GetScheduler().PendingWaitCount(), 0u);
}

TEST_F(SchedulerTest, AWaitThatEndedNormallyIgnoresALaterCancellation) {
    CancellationSource source;
    Task<void> delay = Delay(0.1, source.Token());
    clock->Advance(0.1);
    ASSERT_TRUE(delay.IsCompletedSuccessfully());
    // The token outlives the wait; cancelling it now must not change an outcome that is already
    // set.
    source.Cancel();
    EXPECT_TRUE(delay.IsCompletedSuccessfully());
}

TEST_F(SchedulerTest, OneFrameRunsPostedActionsThenDelaysThenNextFramesThenPredicates) {
    std::vector<std::string> order;
    auto after = [&](Task<void> wait, std::string name) -> Task<void> {
        co_await std::move(wait);
        order.push_back(name);
    };
    bool go = false;
    // The waits are started in the reverse of the expected order, so the result cannot come from
    // the order of registration.
    Task<void> a = after(WaitUntil([&] { return go; }), "predicate");
    Task<void> b = after(NextFrame(), "next frame");
    Task<void> c = after(DelayRealtime(0.01), "real delay");
    Task<void> d = after(Delay(0.01), "game delay");
    clock->GetScheduler().Post([&] {
        order.push_back("posted");
        // Set by the posted action, which runs first, so the predicate sees it within the same
        // frame.
        go = true;
    });
    // One frame of 1/60 s, about 0.0167 s, is longer than both 0.01 s delays, so everything is due
    // together.
    clock->Frame();
    EXPECT_EQ(order, (std::vector<std::string>{"posted", "game delay", "real delay", "next frame",
                                               "predicate"}));
}

TEST_F(SchedulerTest, APostedActionThatThrowsIsReportedAndTheFrameGoesOn) {
    bool second = false;
    clock->GetScheduler().Post([] { throw std::runtime_error("posted failure"); });
    clock->GetScheduler().Post([&] { second = true; });
    clock->Frame();
    // The action after the failing one still runs in the same frame.
    EXPECT_TRUE(second);
    EXPECT_EQ(reported, std::vector<std::string>{"posted failure"});
}

TEST_F(SchedulerTest, PendingWorkAndNextDeadlineTellTheLoopHowLongItMaySleep) {
    Scheduler& scheduler = clock->GetScheduler();
    EXPECT_FALSE(scheduler.HasPendingWork());
    EXPECT_FALSE(scheduler.NextDeadline().has_value());

    clock->SetTimeScale(0.5);
    Task<void> game = Delay(1.0);  // 2 s of real time at half speed
    Task<void> real = DelayRealtime(3.0);
    EXPECT_TRUE(scheduler.HasPendingWork());
    ASSERT_TRUE(scheduler.NextDeadline().has_value());
    // The deadline is in real time: the game delay needs 1.0 / 0.5 = 2 s, which comes before the
    // real delay's 3 s.
    EXPECT_DOUBLE_EQ(*scheduler.NextDeadline(), 2.0);

    clock->SetTimeScale(0.0);  // paused game time never ends the game delay
    EXPECT_DOUBLE_EQ(*scheduler.NextDeadline(), 3.0);

    Task<void> frame = NextFrame();
    // A wait for the next frame is due now, so the deadline equals the present time and leaves
    // nothing to sleep.
    EXPECT_DOUBLE_EQ(*scheduler.NextDeadline(), scheduler.Clock().RealTime());
}

TEST_F(SchedulerTest, DestroyingTheSchedulerCancelsEveryPendingWaitAndLeavesNoFrame) {
    std::vector<std::string> log;
    auto work = [&]() -> Task<void> {
        // C++ does not allow co_await inside a catch block, so this flag carries the cancellation
        // out to the second wait.
        bool canceled = false;
        try {
            co_await Delay(100.0);
        } catch (const OperationCanceledException&) {
            log.push_back("canceled");
            canceled = true;
        }
        if (canceled) {
            // Waiting again while the scheduler goes away is cancelled at once too.
            co_await NextFrame();
        }
    };
    // One task is kept and one dropped at once; dropping it does not stop its coroutine, so both
    // log their cancellation below.
    Task<void> kept = work();
    { Task<void> dropped = work(); }
    Forget(WaitUntil([] { return false; }));
    // Destroys the clock together with its scheduler, which cancels the pending waits inside this
    // call.
    clock.reset();
    EXPECT_EQ(log, (std::vector<std::string>{"canceled", "canceled"}));
    // The first cancellation was caught inside work; the one from NextFrame is not, and ends the
    // task as cancelled.
    EXPECT_TRUE(kept.IsCanceled());
    EXPECT_EQ(reportedCancellations, 1) << "the forgotten wait";
    EXPECT_TRUE(reported.empty());
    // Lets go of the finished coroutine frame, which would otherwise still be counted as live.
    kept = Task<void>();
    ExpectNoLiveFrames();
}

TEST_F(SchedulerTest, WaitingWithoutACurrentSchedulerFailsThroughTheTask) {
    clock.reset();
    Task<void> delay = Delay(1.0);
    // Delay returns a task and reports the fault through it; Post has no task, so it throws
    // straight to its caller.
    EXPECT_TRUE(delay.IsFaulted());
    EXPECT_THROW(delay.GetResult(), std::logic_error);
    EXPECT_THROW(Post([] {}), std::logic_error);
}

TEST_F(SchedulerTest, ANestedManualClockIsCurrentForItsLifetimeOnly) {
    Scheduler* outer = &clock->GetScheduler();
    {
        // Takes over as current when built and gives way to the outer clock when the block ends.
        ManualClock inner;
        EXPECT_EQ(&Scheduler::Current(), &inner.GetScheduler());
    }
    EXPECT_EQ(&Scheduler::Current(), outer);
    {
        Scheduler other;
        // Makes a plain Scheduler current for the rest of the block and restores the one before
        // it.
        Scheduler::CurrentScope scope(other);
        EXPECT_EQ(&Scheduler::Current(), &other);
    }
    EXPECT_EQ(&Scheduler::Current(), outer);
}

TEST_F(SchedulerTest, InvalidTimesAreRejected) {
    EXPECT_THROW(clock->Frame(-0.1), std::invalid_argument);
    EXPECT_THROW(clock->SetTimeScale(-1.0), std::invalid_argument);
    EXPECT_THROW(clock->Advance(1.0, 0.0), std::invalid_argument);
    EXPECT_THROW(clock->GetScheduler().Post({}), std::invalid_argument);
    // The call itself does not throw: an empty predicate shows up when the result is asked for,
    // unlike the bad arguments above.
    Task<void> bad = WaitUntil({});
    EXPECT_THROW(bad.GetResult(), std::invalid_argument);

    // A frame cannot be ticked from work that the frame itself runs.
    clock->GetScheduler().Post([&] { clock->Frame(); });
    // The inner Frame throws inside the posted action, so its fault is reported like that of other
    // posted work, and this outer frame runs to its end.
    clock->Frame();
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], "Scheduler::Tick: called from inside a frame");
}

}  // namespace
}  // namespace quendle::engine::async

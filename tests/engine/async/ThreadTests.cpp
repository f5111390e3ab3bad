/*
 * Checks what posting and cancelling do when they come from a thread other than the one that
 * drives the clock. Background threads post callbacks or cancel a source, the test joins them, and
 * a frame on the main thread then runs the callbacks or resumes the waiting coroutine. Joining
 * before the frame fixes the order of events, so plain variables written by those callbacks need
 * no lock. The last test instead lets a cancellation race with registrations on purpose and counts
 * in atomics.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/async/CancellationSource.h"
#include "engine/async/Delay.h"
#include "engine/async/OperationCanceledException.h"
#include "engine/async/Scheduler.h"
#include "support/AsyncTestFixture.h"

namespace quendle::engine::async {
namespace {

using ThreadTest = testing::AsyncTest;

TEST_F(ThreadTest, PostFromAnotherThreadRunsOnTheNextTickOnTheMainThread) {
    const auto mainThread = std::this_thread::get_id();
    std::vector<int> ran;  // touched on the main thread only
    bool allOnMain = true;
    constexpr int Threads = 4;
    constexpr int PerThread = 100;

    std::vector<std::thread> posters;
    for (int t = 0; t < Threads; ++t) {
        posters.emplace_back([&, t] {
            for (int i = 0; i < PerThread; ++i) {
                // The index is copied into each callback because the thread's own copy is gone by
                // the time the callback runs, after the join.
                Post([&, t] {
                    allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
                    ran.push_back(t);
                });
            }
        });
    }
    for (auto& poster : posters) {
        poster.join();
    }
    EXPECT_TRUE(ran.empty()) << "nothing runs before the next tick";
    EXPECT_TRUE(clock->GetScheduler().HasPendingWork());
    clock->Frame();
    EXPECT_EQ(ran.size(), static_cast<size_t>(Threads * PerThread));
    EXPECT_TRUE(allOnMain);
}

// A loop asleep until its next deadline hears of work handed over from another thread through
// the waker, once per such post; posts of the main thread itself need none (the loop is awake).
TEST_F(ThreadTest, OnlyPostsFromOtherThreadsCallTheWakerOnTheirOwnThread) {
    Scheduler& scheduler = clock->GetScheduler();
    // Atomic because the waker runs on the posting thread, unlike the posted callbacks, which wait
    // for the frame.
    std::atomic<int> wakes = 0;
    std::atomic<bool> wokenOnMain = false;
    const auto mainThread = std::this_thread::get_id();
    scheduler.SetForeignPostWaker([&] {
        wokenOnMain = wokenOnMain || std::this_thread::get_id() == mainThread;
        ++wakes;
    });
    int ran = 0;
    scheduler.Post([&] { ++ran; });
    EXPECT_EQ(wakes, 0) << "a post of the main thread";
    std::thread poster([&] {
        for (int i = 0; i < 3; ++i) {
            Post([&] { ++ran; });
        }
    });
    poster.join();
    EXPECT_EQ(wakes, 3);
    EXPECT_FALSE(wokenOnMain);
    clock->Frame();
    // One post from the main thread and three from the other make 4.
    EXPECT_EQ(ran, 4);
    // The waker refers to locals of this test, while the scheduler belongs to the fixture and
    // outlives them, so it must be removed before the test returns.
    scheduler.SetForeignPostWaker({});
}

TEST_F(ThreadTest, CancellingFromAnotherThreadEndsTheWaitOnTheMainThreadNextTick) {
    const auto mainThread = std::this_thread::get_id();
    CancellationSource source;
    std::thread::id resumedOn;
    bool canceled = false;
    auto wait = [&]() -> Task<void> {
        try {
            // The clock gets nowhere near 100 in this test, so only the cancellation can end the
            // wait.
            co_await Delay(100.0, source.Token());
        } catch (const OperationCanceledException&) {
            canceled = true;
        }
        resumedOn = std::this_thread::get_id();
    };
    Task<void> task = wait();
    std::thread canceler([&] { source.Cancel(); });
    canceler.join();
    // Cancel() has already returned on its thread, but the coroutine is still suspended: its
    // resumption is left to the next frame.
    EXPECT_FALSE(canceled);
    clock->Frame();
    EXPECT_TRUE(canceled);
    EXPECT_EQ(resumedOn, mainThread);
    EXPECT_EQ(clock->GetScheduler().PendingWaitCount(), 0u);
}

TEST_F(ThreadTest, CancelRacingRegistrationsAndDisposalsRunsEachKeptCallbackExactlyOnce) {
    constexpr int Registrations = 100;
    for (int round = 0; round < 50; ++round) {
        CancellationSource source;
        std::vector<std::atomic<int>> runs(Registrations);
        std::vector<CancellationRegistration> kept;
        // Started before the registrations, so the cancellation may land before, between or after
        // them; the rounds give it many chances to fall differently.
        std::thread canceler([&] { source.Cancel(); });
        for (int i = 0; i < Registrations; ++i) {
            auto registration = source.Token().Register([&runs, i] { runs[i].fetch_add(1); });
            if (i % 2 == 0) {
                registration.Dispose();
            } else {
                kept.push_back(std::move(registration));
            }
        }
        canceler.join();
        // A kept callback ran by Cancel() or, registered after it, at once; a disposed one ran
        // at most once (if Cancel() reached it before the disposal).
        for (int i = 0; i < Registrations; ++i) {
            if (i % 2 == 0) {
                EXPECT_LE(runs[i].load(), 1) << i;
            } else {
                EXPECT_EQ(runs[i].load(), 1) << i;
            }
        }
    }
}

}  // namespace
}  // namespace quendle::engine::async

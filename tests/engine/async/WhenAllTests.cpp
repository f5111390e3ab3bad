/*
 * Checks how WhenAll joins several tasks into one: results keep the order of the arguments, the
 * first failure or cancellation settles the whole, and an empty list is complete from the start.
 * The tasks handed in are already running, so advancing the clock ends them in the order of their
 * deadlines, whatever their positions. WhenAll does not stop the remaining tasks when it ends
 * early, which is why some tests advance further before they look for live frames.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/async/CompletionSource.h"
#include "engine/async/Delay.h"
#include "engine/async/OperationCanceledException.h"
#include "engine/async/WhenAll.h"
#include "support/AsyncTestFixture.h"

namespace quendle::engine::async {
namespace {

using WhenAllTest = testing::AsyncTest;

Task<int> ValueAfter(double seconds, int value) {
    co_await Delay(seconds);
    co_return value;
}

TEST_F(WhenAllTest, CompletesWhenAllHaveWithTheResultsInOrder) {
    std::vector<Task<int>> tasks;
    tasks.push_back(ValueAfter(0.3, 1));
    tasks.push_back(ValueAfter(0.1, 2));
    tasks.push_back(Task<int>::FromResult(3));
    Task<std::vector<int>> all = WhenAll(std::move(tasks));

    // At 0.2 the second and third tasks have ended, but the first waits until 0.3. They finish in
    // the order 3, 2, 1, yet the results read 1, 2, 3.
    clock->Advance(0.2);
    EXPECT_FALSE(all.IsCompleted());
    clock->Advance(0.1);
    ASSERT_TRUE(all.IsCompletedSuccessfully());
    EXPECT_EQ(all.GetResult(), (std::vector<int>{1, 2, 3}));
}

TEST_F(WhenAllTest, TheFirstFailureEndsItAtOnceWhileTheOthersKeepRunning) {
    std::vector<std::string> log;
    auto step = [&](double seconds, std::string name, bool fail) -> Task<void> {
        co_await Delay(seconds);
        log.push_back(name);
        if (fail) {
            throw std::runtime_error(name + " failed");
        }
    };
    Task<void> all = WhenAll(step(1.0, "slow", false), step(0.2, "broken", true),
                             step(0.5, "also broken", true));

    clock->Advance(0.2);
    ASSERT_TRUE(all.IsFaulted());
    try {
        all.GetResult();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "broken failed");
    }
    EXPECT_EQ(log, std::vector<std::string>{"broken"});

    // The clock now stands at 1.2, past the deadlines at 0.5 and 1.0. The second failure arrives
    // after the whole has settled and must not be reported as unobserved.
    clock->Advance(1.0);
    EXPECT_EQ(log, (std::vector<std::string>{"broken", "also broken", "slow"}));
    EXPECT_TRUE(reported.empty()) << "failures seen through WhenAll are observed";
    // Drops the finished whole, which would otherwise still hold a frame when they are counted.
    all = Task<void>();
    ExpectNoLiveFrames();
}

TEST_F(WhenAllTest, ACancelledTaskCancelsTheWhole) {
    CompletionSource<void> source;
    std::vector<Task<void>> tasks;
    tasks.push_back(source.GetTask());
    tasks.push_back(Delay(1.0));
    Task<void> all = WhenAll(std::move(tasks));
    source.TrySetCanceled();
    // The delay of 1.0 is still pending here; one cancelled task is enough.
    EXPECT_TRUE(all.IsCanceled());
}

TEST_F(WhenAllTest, NothingToWaitForCompletesAtOnce) {
    Task<void> none = WhenAll(std::vector<Task<void>>{});
    EXPECT_TRUE(none.IsCompletedSuccessfully());
    Task<std::vector<int>> noValues = WhenAll(std::vector<Task<int>>{});
    EXPECT_TRUE(noValues.GetResult().empty());
}

TEST_F(WhenAllTest, DroppingItWhilePendingLeavesNoFrameOnceTheTasksEnd) {
    { Task<void> all = WhenAll(Delay(0.1), Delay(0.2)); }
    clock->Advance(0.2);
    ExpectNoLiveFrames();
}

}  // namespace
}  // namespace quendle::engine::async

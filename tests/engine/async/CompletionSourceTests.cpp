/*
 * Tests a source whose outcome is set by hand and reaches awaiters through its tasks. Each test
 * takes a task from the source, or awaits one in a small coroutine, then sets a result, a failure
 * or a cancellation and looks at once, with no frame run in between. The first outcome wins, and a
 * source that goes away without one cancels its tasks.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/async/CompletionSource.h"
#include "engine/async/OperationCanceledException.h"
#include "support/AsyncTestFixture.h"

namespace quendle::engine::async {
namespace {

using CompletionSourceTest = testing::AsyncTest;

TEST_F(CompletionSourceTest, SettingTheResultResumesTheAwaitersAtOnceInsideTheCall) {
    CompletionSource<int> source;
    std::vector<std::string> log;
    // name is taken by value so that the coroutine keeps its own copy while suspended. The
    // captures live in this lambda object, which therefore has to outlive the tasks.
    auto awaiting = [&](std::string name) -> Task<void> {
        const int value = co_await source.GetTask();
        log.push_back(name + "=" + std::to_string(value));
    };
    Task<void> first = awaiting("first");
    Task<void> second = awaiting("second");
    // Both coroutines have already run up to their co_await and are suspended there.
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(source.IsCompleted());

    EXPECT_TRUE(source.TrySetResult(7));
    EXPECT_EQ(log, (std::vector<std::string>{"first=7", "second=7"}));
    EXPECT_TRUE(source.IsCompleted());

    Task<int> late = source.GetTask();
    EXPECT_EQ(late.GetResult(), 7) << "a task asked for after completion is complete";
}

TEST_F(CompletionSourceTest, OnlyTheFirstOutcomeCounts) {
    enum class Outcome { Result, Canceled, Failure };
    auto apply = [](CompletionSource<int>& source, Outcome outcome) {
        switch (outcome) {
            case Outcome::Result:
                return source.TrySetResult(1);
            case Outcome::Canceled:
                return source.TrySetCanceled();
            case Outcome::Failure:
                return source.TrySetException(std::make_exception_ptr(std::runtime_error("x")));
        }
        return false;
    };
    // Runs the nine ordered pairs, including the same outcome twice, each on a fresh source. The
    // second call must return false and leave the task's state as the first one set it.
    for (Outcome first : {Outcome::Result, Outcome::Canceled, Outcome::Failure}) {
        for (Outcome second : {Outcome::Result, Outcome::Canceled, Outcome::Failure}) {
            CompletionSource<int> source;
            Task<int> task = source.GetTask();
            EXPECT_TRUE(apply(source, first));
            EXPECT_FALSE(apply(source, second));
            EXPECT_EQ(task.IsCompletedSuccessfully(), first == Outcome::Result);
            EXPECT_EQ(task.IsCanceled(), first == Outcome::Canceled);
            EXPECT_EQ(task.IsFaulted(), first == Outcome::Failure);
        }
    }
}

TEST_F(CompletionSourceTest, AFailureReachesTheAwaiter) {
    CompletionSource<void> source;
    std::string caught;
    auto awaiting = [&]() -> Task<void> {
        try {
            co_await source.GetTask();
        } catch (const std::runtime_error& e) {
            caught = e.what();
        }
    };
    Task<void> task = awaiting();
    source.TrySetException(std::make_exception_ptr(std::runtime_error("from callback")));
    EXPECT_EQ(caught, "from callback");
    // A null exception is refused with a throw even though this source is already completed; a
    // late but valid one would merely return false.
    EXPECT_THROW(source.TrySetException(nullptr), std::invalid_argument);
}

TEST_F(CompletionSourceTest, AnAbandonedSourceCancelsItsTasks) {
    Task<void> task;
    {
        CompletionSource<void> source;
        // Copies share one state, and both are gone at the end of the block, while task lives on
        // outside it.
        CompletionSource<void> copy = source;
        task = source.GetTask();
    }
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_THROW(task.GetResult(), OperationCanceledException);
}

TEST_F(CompletionSourceTest, AMoveOnlyValueGoesToTheAwaiter) {
    CompletionSource<std::unique_ptr<int>> source;
    Task<std::unique_ptr<int>> task = source.GetTask();
    source.TrySetResult(std::make_unique<int>(3));
    // GetResult is called twice, so it must leave the value in the task and not move it out.
    ASSERT_NE(task.GetResult(), nullptr);
    EXPECT_EQ(*task.GetResult(), 3);
}

}  // namespace
}  // namespace quendle::engine::async

/*
 * Drives coroutines of type Task through their whole life and checks when their bodies run, how a
 * value, an exception or a cancellation reaches GetResult() and co_await, and when their frames
 * are freed. A typical test calls a coroutine that suspends on a delay, the next frame or a
 * CompletionSource, then moves the fixture's clock or completes the source by hand, and looks at
 * the outcome directly afterwards. The tests about lifetime let the awaited operations end first
 * and only then ask the fixture whether any frame is still alive.
 */
#include <gtest/gtest.h>

#include <coroutine>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/async/CompletionSource.h"
#include "engine/async/Delay.h"
#include "engine/async/NextFrame.h"
#include "engine/async/OperationCanceledException.h"
#include "engine/async/Task.h"
#include "support/AsyncTestFixture.h"

namespace quendle::engine::async {
namespace {

using TaskTest = testing::AsyncTest;

// The co_return is unreachable, but its presence makes this a coroutine: the exception is stored
// in the returned task instead of being thrown at the caller.
Task<int> FailBeforeFirstWait() {
    throw std::runtime_error("broken before waiting");
    co_return 1;
}

// The log is held by reference and written again after the suspension, so it must outlive the
// pending coroutine, not just the call.
Task<int> AnswerAfterDelay(std::vector<std::string>& log) {
    log.push_back("started");
    co_await Delay(0.5);
    log.push_back("resumed");
    co_return 42;
}

Task<int> Immediate(int value) {
    co_return value;
}

TEST_F(TaskTest, ATaskRunsItsBodyInTheCallUpToItsFirstWait) {
    std::vector<std::string> log;
    Task<int> task = AnswerAfterDelay(log);

    EXPECT_EQ(log, std::vector<std::string>{"started"});
    EXPECT_FALSE(task.IsCompleted());

    // Advancing by exactly the length of the delay is enough: a wait of 0.5 ends when the clock
    // reaches 0.5, not on some later step.
    clock->Advance(0.5);
    EXPECT_EQ(log, (std::vector<std::string>{"started", "resumed"}));
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.GetResult(), 42);
}

TEST_F(TaskTest, ATaskFailingBeforeItsFirstWaitReportsThroughItsAwaitable) {
    Task<int> failed;
    ASSERT_NO_THROW(failed = FailBeforeFirstWait());
    EXPECT_TRUE(failed.IsCompleted());
    EXPECT_TRUE(failed.IsFaulted());
    EXPECT_FALSE(failed.IsCanceled());
    EXPECT_THROW(failed.GetResult(), std::runtime_error);

    std::string caught;
    auto awaiting = [&]() -> Task<void> {
        try {
            co_await FailBeforeFirstWait();
        } catch (const std::runtime_error& e) {
            caught = e.what();
        }
    };
    Task<void> outer = awaiting();
    // The exception was handled inside the lambda, so the outer task counts as successful. No
    // clock step was needed, because the awaited task had already completed.
    EXPECT_TRUE(outer.IsCompletedSuccessfully());
    EXPECT_EQ(caught, "broken before waiting");
}

TEST_F(TaskTest, AwaitingACompletedTaskContinuesAtOnceInTheSameCall) {
    Task<int> done = Immediate(7);
    ASSERT_TRUE(done.IsCompleted());

    int seen = 0;
    auto awaiting = [&]() -> Task<void> {
        seen = co_await done;           // lvalue: a reference to the stored value
        seen += co_await Immediate(1);  // rvalue: the value moved out
        seen += co_await Task<int>::FromResult(2);
    };
    Task<void> outer = awaiting();

    // 7 from the stored task, 1 from the temporary and 2 from the factory make 10.
    EXPECT_EQ(seen, 10);
    EXPECT_TRUE(outer.IsCompleted()) << "no frame should be needed";
    EXPECT_EQ(clock->Clock().FrameCount(), 0);
}

TEST_F(TaskTest, AFailureAfterASuspensionReachesTheAwaitingCoroutine) {
    auto failLater = []() -> Task<void> {
        co_await NextFrame();
        throw std::logic_error("late");
    };
    std::string caught;
    // A coroutine lambda keeps its captures in the closure object, not in the coroutine frame. The
    // closure therefore has a name and lives to the end of the test; a temporary one would be gone
    // when the frame step resumes the body.
    auto awaiting = [&]() -> Task<void> {
        try {
            co_await failLater();
        } catch (const std::logic_error& e) {
            caught = e.what();
        }
    };
    Task<void> outer = awaiting();
    EXPECT_TRUE(caught.empty());
    clock->Frame();
    EXPECT_EQ(caught, "late");
    EXPECT_TRUE(outer.IsCompletedSuccessfully());
}

TEST_F(TaskTest, FactoriesMakeCompletedTasksOfEachOutcome) {
    Task<void> completed = Task<void>::CompletedTask();
    EXPECT_TRUE(completed.IsCompletedSuccessfully());
    EXPECT_NO_THROW(completed.GetResult());

    Task<std::string> value = Task<std::string>::FromResult("text");
    EXPECT_EQ(value.GetResult(), "text");

    Task<int> failed = Task<int>::FromException(std::make_exception_ptr(std::out_of_range("x")));
    EXPECT_TRUE(failed.IsFaulted());
    EXPECT_THROW(failed.GetResult(), std::out_of_range);

    // The type of the stored exception picks the state: OperationCanceledException gives a
    // canceled task and not a faulted one, though GetResult() still throws it.
    Task<void> canceled =
        Task<void>::FromException(std::make_exception_ptr(OperationCanceledException()));
    EXPECT_TRUE(canceled.IsCanceled());
    EXPECT_FALSE(canceled.IsFaulted());
    EXPECT_THROW(canceled.GetResult(), OperationCanceledException);
}

TEST_F(TaskTest, MisuseOfAnEmptyOrPendingTaskIsALogicError) {
    // A default-constructed task is neither valid nor completed, so waiting for IsCompleted() to
    // turn true on one would not end.
    Task<int> empty;
    EXPECT_FALSE(empty.IsValid());
    EXPECT_FALSE(empty.IsCompleted());
    EXPECT_THROW(empty.GetResult(), std::logic_error);

    // The error is raised inside the awaiting coroutine and so ends up in the task it returns, not
    // in the code that called it.
    auto awaitEmpty = [&]() -> Task<void> { co_await empty; };
    Task<void> awaited = awaitEmpty();
    EXPECT_TRUE(awaited.IsFaulted());
    EXPECT_THROW(awaited.GetResult(), std::logic_error);

    Task<void> pending = NextFrame();
    EXPECT_THROW(pending.GetResult(), std::logic_error);
}

TEST_F(TaskTest, AMoveOnlyResultMovesOutOfTheAwaitedTask) {
    auto make = []() -> Task<std::unique_ptr<int>> {
        co_await NextFrame();
        co_return std::make_unique<int>(5);
    };
    std::unique_ptr<int> received;
    // make() is a temporary, so co_await hands its value out as an rvalue; a unique_ptr could not
    // be copied out.
    auto awaiting = [&]() -> Task<void> { received = co_await make(); };
    Task<void> outer = awaiting();
    clock->Frame();
    ASSERT_NE(received, nullptr);
    EXPECT_EQ(*received, 5);
}

// Each link awaits the previous one; the innermost is completed by hand, so the whole chain
// completes in one call. Symmetric transfer makes every resumption a tail call: without it this
// depth would overflow the stack. (The links release their predecessor as soon as it is done, so
// destroying the chain does not recurse either.)
Task<void> Link(Task<void> previous, int& completed) {
    // The predecessor is a by-value parameter, so it is moved into this frame and stays alive
    // across the suspension.
    co_await previous;
    previous = Task<void>();
    ++completed;
}

TEST_F(TaskTest, ALongChainOfCompletionsDoesNotGrowTheStack) {
    constexpr int Depth = 200'000;
    CompletionSource<void> source;
    int completed = 0;
    Task<void> chain = source.GetTask();
    for (int i = 0; i < Depth; ++i) {
        // Each call runs up to its co_await and suspends, and its task replaces the one just moved
        // into it. The variable thus refers to the outermost link, and the source's own task sits
        // at the innermost end.
        chain = Link(std::move(chain), completed);
    }
    EXPECT_EQ(completed, 0);

    source.TrySetResult();
    EXPECT_EQ(completed, Depth);
    EXPECT_TRUE(chain.IsCompletedSuccessfully());
}

TEST_F(TaskTest, ALoopOverTasksThatCompleteAtOnceRunsInConstantStack) {
    auto loop = []() -> Task<long> {
        long sum = 0;
        for (int i = 0; i < 1'000'000; ++i) {
            // The awaited task is already complete each time, so the loop must carry on without
            // nesting a call per step; a million nested resumptions would exhaust the stack.
            sum += co_await Immediate(1);
        }
        co_return sum;
    };
    Task<long> task = loop();
    EXPECT_EQ(task.GetResult(), 1'000'000);
}

TEST_F(TaskTest, ATaskDestroyedWhilePendingKeepsRunningAndFreesItsFrameWhenItEnds) {
    bool finished = false;
    auto work = [&]() -> Task<void> {
        co_await Delay(1.0);
        finished = true;
    };
    {
        // The only task object goes away at the end of this block while the body still waits, yet
        // the frame must survive until the body has finished.
        Task<void> dropped = work();
        if constexpr (TaskDiagnostics::IsCounting) {
            EXPECT_GT(LiveFramesSinceStart(), 0);
        }
    }
    clock->Advance(1.0);
    EXPECT_TRUE(finished);
    ExpectNoLiveFrames();
    EXPECT_TRUE(reported.empty());
}

// A bare coroutine type whose frame its owner may destroy while it is suspended, as other
// coroutine types (generators, scripted sequences) do.
struct BareCoroutine {
    struct promise_type {
        BareCoroutine get_return_object() {
            return {std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_never initial_suspend() noexcept { return {}; }
        // Staying suspended at the end leaves the frame to its owner. If it did not suspend here,
        // the frame would free itself and the handle would dangle.
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
    };
    // A plain handle without a destructor: whoever holds it must call destroy() exactly once.
    std::coroutine_handle<promise_type> handle;
};

TEST_F(TaskTest, AnAwaiterDestroyedWhileItWaitsIsNotResumedByTheTaskItAwaited) {
    bool resumed = false;
    auto bare = [&]() -> BareCoroutine {
        co_await Delay(0.1);
        resumed = true;
    };
    BareCoroutine coroutine = bare();
    coroutine.handle.destroy();  // drops the awaited Delay task while it is pending
    // This passes the deadline of 0.1, so a handle still kept by the delay would be resumed here,
    // in a frame that no longer exists.
    clock->Advance(0.2);
    EXPECT_FALSE(resumed);
    ExpectNoLiveFrames();
}

TEST_F(TaskTest, EveryPathFreesItsFrames) {
    CompletionSource<int> never;
    {
        Task<int> ok = Immediate(1);
        Task<int> failed = FailBeforeFirstWait();
        Task<void> canceled =
            Task<void>::FromException(std::make_exception_ptr(OperationCanceledException()));
        Task<int> neverAwaited = never.GetTask();
    }
    // The source is completed after the last task taken from it has gone, so nobody receives the
    // 3; the state behind it must still be released.
    never.TrySetResult(3);
    ExpectNoLiveFrames();
}

}  // namespace
}  // namespace quendle::engine::async

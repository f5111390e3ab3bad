/*
 * Tests what becomes of tasks that nobody awaits. Forget hands a task over, and its failure then
 * goes to the handler for unobserved failures, which the fixture collects in reported;
 * cancellations are counted apart. Most tests end by checking that no coroutine frame is left
 * alive.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/async/CancellationSource.h"
#include "engine/async/Delay.h"
#include "engine/async/Forget.h"
#include "engine/async/OperationCanceledException.h"
#include "support/AsyncTestFixture.h"

namespace quendle::engine::async {
namespace {

using ForgetTest = testing::AsyncTest;

// message is taken by value because it is used after the delay, when the caller's string may be
// gone.
Task<void> FailAfter(double seconds, std::string message) {
    co_await Delay(seconds);
    throw std::runtime_error(message);
}

// The co_return is never reached but makes this a coroutine, so the exception is stored in the
// task. Without it the throw would leave the call itself, before Forget is entered.
Task<int> FailNow() {
    throw std::runtime_error("failed at once");
    co_return 0;
}

TEST_F(ForgetTest, AnUnobservedFailureIsReportedExactlyOnce) {
    Forget(FailAfter(0.2, "late failure"));
    EXPECT_TRUE(reported.empty());
    clock->Advance(0.2);
    EXPECT_EQ(reported, std::vector<std::string>{"late failure"});
    // More time passes to show that the failure is not reported a second time.
    clock->Advance(1.0);
    EXPECT_EQ(reported.size(), 1u);
    ExpectNoLiveFrames();
}

TEST_F(ForgetTest, ForgettingATaskThatAlreadyFailedReportsItAtOnce) {
    Forget(FailNow());
    EXPECT_EQ(reported, std::vector<std::string>{"failed at once"});
    ExpectNoLiveFrames();
}

TEST_F(ForgetTest, CancellationOfAForgottenTaskIsNotAFailureReport) {
    CancellationSource source;
    Forget(Delay(5.0, source.Token()));
    source.Cancel();
    EXPECT_TRUE(reported.empty());
    EXPECT_EQ(reportedCancellations, 1);

    // Without a cancellation handler it is dropped quietly.
    UnobservedFailures::SetCancellationHandler({});
    CancellationSource again;
    Forget(Delay(5.0, again.Token()));
    again.Cancel();
    EXPECT_TRUE(reported.empty());
    ExpectNoLiveFrames();
}

TEST_F(ForgetTest, AForgottenTaskThatSucceedsReportsNothingAndFreesItsFrame) {
    bool ran = false;
    // Stays in scope until the delay has ended, since the coroutine reaches ran through this
    // lambda's captures.
    auto work = [&]() -> Task<void> {
        co_await Delay(0.1);
        ran = true;
    };
    Forget(work());
    clock->Advance(0.1);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(reported.empty());
    ExpectNoLiveFrames();
}

TEST_F(ForgetTest, AHandlerThatThrowsDoesNotBreakTheReport) {
    UnobservedFailures::SetHandler([](std::exception_ptr) { throw std::logic_error("handler"); });
    EXPECT_NO_THROW(Forget(FailNow()));
    // A null exception is accepted too, with the throwing handler still set.
    EXPECT_NO_THROW(UnobservedFailures::Report(nullptr, "nothing"));
}

TEST_F(ForgetTest, DroppingAPendingTaskWithoutForgetDoesNotReportItsFailure) {
    { Task<void> dropped = FailAfter(0.1, "dropped"); }
    // Time moves past the delay, so the failure would have shown up by now.
    clock->Advance(0.1);
    EXPECT_TRUE(reported.empty());
    ExpectNoLiveFrames();
}

}  // namespace
}  // namespace quendle::engine::async

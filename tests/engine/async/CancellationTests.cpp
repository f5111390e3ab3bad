/*
 * Pins down the contract between cancellation sources, their tokens and the callbacks registered
 * on them. Callbacks run inside Cancel itself, so results are checked right after the call, with
 * no clock or frame. A callback stays registered only as long as its registration object lives and
 * is not disposed, which is why the tests keep registrations in named variables. Linked sources
 * carry a cancel from parent to child and not back.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/async/CancellationRegistration.h"
#include "engine/async/CancellationSource.h"
#include "engine/async/CancellationToken.h"
#include "engine/async/OperationCanceledException.h"

namespace quendle::engine::async {
namespace {

TEST(CancellationTest, CancelRunsTheRegisteredCallbacksOnceInRegistrationOrder) {
    CancellationSource source;
    std::vector<int> calls;
    auto first = source.Token().Register([&] { calls.push_back(1); });
    auto second = source.Token().Register([&] { calls.push_back(2); });
    EXPECT_FALSE(source.Token().IsCancellationRequested());

    source.Cancel();
    source.Cancel();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_TRUE(source.IsCancellationRequested());
    EXPECT_TRUE(source.Token().IsCancellationRequested());
    EXPECT_THROW(source.Token().ThrowIfCancellationRequested(), OperationCanceledException);
}

TEST(CancellationTest, RegisteringOnACancelledTokenRunsTheCallbackAtOnce) {
    CancellationSource source;
    source.Cancel();
    int calls = 0;
    auto registration = source.Token().Register([&] { ++calls; });
    EXPECT_EQ(calls, 1);
    // The callback has already run, so the registration has nothing left to hold.
    EXPECT_FALSE(registration.IsActive());
}

TEST(CancellationTest, ADisposedOrDestroyedRegistrationDoesNotRun) {
    CancellationSource source;
    int calls = 0;
    auto disposed = source.Token().Register([&] { ++calls; });
    disposed.Dispose();
    disposed.Dispose();
    {
        // Goes out of scope before the cancel, and its destructor takes the callback off the
        // source.
        auto destroyed = source.Token().Register([&] { ++calls; });
    }
    // Adds 10 where the others add 1, so the total tells who ran: 10 means this one alone, 11
    // would mean one of the others ran too.
    auto kept = source.Token().Register([&] { calls += 10; });
    EXPECT_TRUE(kept.IsActive());
    source.Cancel();
    EXPECT_EQ(calls, 10);
}

TEST(CancellationTest, ACallbackDisposingALaterRegistrationKeepsItFromRunning) {
    CancellationSource source;
    std::vector<std::string> calls;
    // Declared first so that the lambda below can capture it by reference, but filled only after
    // that lambda is registered. Callbacks run in registration order, so the first one disposes
    // this one before its turn.
    CancellationRegistration later;
    auto first = source.Token().Register([&] {
        calls.push_back("first");
        later.Dispose();
    });
    later = source.Token().Register([&] { calls.push_back("later"); });
    source.Cancel();
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
}

TEST(CancellationTest, AllCallbacksRunAndTheFirstFailureIsRethrown) {
    CancellationSource source;
    int calls = 0;
    // The first two callbacks throw unrelated types, so the expected type shows which failure is
    // rethrown. The third does not throw and shows that the run goes on after both.
    auto a = source.Token().Register([&] {
        ++calls;
        throw std::runtime_error("first");
    });
    auto b = source.Token().Register([&] {
        ++calls;
        throw std::logic_error("second");
    });
    auto c = source.Token().Register([&] { ++calls; });
    EXPECT_THROW(source.Cancel(), std::runtime_error);
    EXPECT_EQ(calls, 3);
}

TEST(CancellationTest, TheNoneTokenIsNeverCancelled) {
    CancellationToken none = CancellationToken::None();
    EXPECT_FALSE(none.CanBeCanceled());
    EXPECT_FALSE(none.IsCancellationRequested());
    EXPECT_NO_THROW(none.ThrowIfCancellationRequested());
    auto registration = none.Register([] { FAIL() << "never runs"; });
    EXPECT_FALSE(registration.IsActive());
    // An empty callback is refused even on a token that would never call it.
    EXPECT_THROW((void)none.Register({}), std::invalid_argument);
}

TEST(CancellationTest, ALinkedSourceFollowsAnyParentButNotTheOtherWay) {
    CancellationSource a;
    CancellationSource b;
    CancellationSource linked = CancellationSource::CreateLinked(a.Token(), b.Token());
    // The list also holds a default-constructed token, which must not keep the source from
    // following a.
    CancellationSource other = CancellationSource::CreateLinked({a.Token(), CancellationToken()});

    linked.Cancel();
    EXPECT_FALSE(a.IsCancellationRequested()) << "a child does not cancel its parent";

    int calls = 0;
    auto registration = other.Token().Register([&] { ++calls; });
    a.Cancel();
    EXPECT_TRUE(other.IsCancellationRequested());
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(b.IsCancellationRequested());

    // Linked to a token that is already cancelled: cancelled at once.
    CancellationSource late = CancellationSource::CreateLinked({a.Token()});
    // No further Cancel call is needed, because a was cancelled above.
    EXPECT_TRUE(late.IsCancellationRequested());
}

TEST(CancellationTest, ADisposedLinkedSourceStopsFollowingItsParent) {
    CancellationSource parent;
    CancellationSource linked = CancellationSource::CreateLinked({parent.Token()});
    // Cuts the link without cancelling, so the parent's cancel no longer arrives.
    linked.Dispose();
    parent.Cancel();
    EXPECT_FALSE(linked.IsCancellationRequested());
}

TEST(CancellationTest, CopiesOfASourceShareOneState) {
    CancellationSource source;
    CancellationSource copy = source;
    // The move is deliberate: the moved-from copy is used again below and must still see the
    // shared state.
    CancellationSource moved = std::move(copy);
    moved.Cancel();
    EXPECT_TRUE(source.IsCancellationRequested());
    EXPECT_TRUE(copy.IsCancellationRequested()) << "a moved-from source stays usable";
    // Tokens compare equal when they come from the same shared state, whichever source object
    // handed them out.
    EXPECT_EQ(source.Token(), moved.Token());
}

}  // namespace
}  // namespace quendle::engine::async

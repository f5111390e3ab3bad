/*
 * Checks how an event delivers calls on a single thread: order, arguments, changes to the handler
 * list during a raise, exceptions and the lifetime of subscriptions. Handlers append to local
 * variables, which the tests compare after raising.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "engine/events/Event.h"

namespace quendle::engine::events {
namespace {

TEST(EventTest, RaiseCallsHandlersInSubscriptionOrderWithTheArguments) {
    using Call = std::tuple<char, int, std::string>;
    Event<int, const std::string&> event;
    std::vector<Call> calls;
    event.Subscribe([&](int n, const std::string& s) { calls.emplace_back('a', n, s); });
    // Mixes both ways to subscribe, and below both ways to raise, to show that they share one
    // ordered list.
    event += [&](int n, const std::string& s) { calls.emplace_back('b', n, s); };
    event.Raise(1, "x");
    event(2, "y");
    EXPECT_EQ(calls,
              (std::vector<Call>{{'a', 1, "x"}, {'b', 1, "x"}, {'a', 2, "y"}, {'b', 2, "y"}}));
}

TEST(EventTest, RaisingWithoutSubscribersDoesNothing) {
    Event<> event;
    EXPECT_FALSE(event.HasSubscribers());
    EXPECT_NO_THROW(event.Raise());
    const auto subscription = event.Subscribe([] {});
    EXPECT_TRUE(event.HasSubscribers());
    EXPECT_TRUE(event.Unsubscribe(subscription));
    EXPECT_FALSE(event.HasSubscribers());
    EXPECT_NO_THROW(event.Raise());
}

TEST(EventTest, AHandlerUnsubscribingDuringARaiseDoesNotDisturbThatRaise) {
    Event<> event;
    std::vector<std::string> calls;
    // Declared ahead of the first handler, which captures it by reference; its value is assigned
    // before the raise.
    EventSubscription second;
    EventSubscription first = event.Subscribe([&] {
        calls.push_back("first");
        event.Unsubscribe(first);   // itself
        event.Unsubscribe(second);  // one that has not run yet in this raise
        event.Subscribe([&] { calls.push_back("added"); });
    });
    second = event.Subscribe([&] { calls.push_back("second"); });

    event.Raise();
    // A raise works through the handlers it began with, so "second" still runs although it was
    // just removed, and "added" has to wait.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    calls.clear();
    event.Raise();
    EXPECT_EQ(calls, std::vector<std::string>{"added"});
}

TEST(EventTest, UnsubscribingTwiceOrSomethingUnknownReturnsFalse) {
    Event<> event;
    const auto subscription = event.Subscribe([] {});
    EXPECT_TRUE(event.Unsubscribe(subscription));
    EXPECT_FALSE(event.Unsubscribe(subscription));
    // A default-constructed subscription belongs to no handler.
    EXPECT_FALSE(event.Unsubscribe(EventSubscription{}));
    EXPECT_THROW(event.Subscribe({}), std::invalid_argument);
}

TEST(EventTest, AScopedSubscriptionUnsubscribesAndOutlivesItsEventSafely) {
    Event<int> event;
    int sum = 0;
    {
        ScopedSubscription scoped = event.SubscribeScoped([&](int n) { sum += n; });
        event.Raise(2);
    }
    event.Raise(5);
    // The raise with 5 came after the scope ended; a handler still attached would have made this
    // 7.
    EXPECT_EQ(sum, 2);

    ScopedSubscription survivor;
    {
        Event<int> shortLived;
        survivor = shortLived.SubscribeScoped([](int) {});
    }
    // The event is already destroyed here, so the reset has nothing left to unsubscribe from.
    EXPECT_NO_THROW(survivor.Reset());
}

TEST(EventTest, AThrowingHandlerStopsTheRaiseAndReachesTheRaiser) {
    Event<> event;
    bool later = false;
    event.Subscribe([] { throw std::runtime_error("handler"); });
    event.Subscribe([&] { later = true; });
    EXPECT_THROW(event.Raise(), std::runtime_error);
    // The exception leaves Raise at once, so handlers further down the list are skipped.
    EXPECT_FALSE(later);
}

}  // namespace
}  // namespace quendle::engine::events

/*
 * Raises an event on one thread while others subscribe and unsubscribe, then counts the handlers
 * that remain.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/events/Event.h"

namespace quendle::engine::events {
namespace {

TEST(EventThreadTest, SubscribingFromOtherThreadsWhileRaisingLosesNoHandler) {
    Event<> event;
    std::atomic<int> calls{0};
    std::atomic<bool> stop{false};
    constexpr int Threads = 4;
    constexpr int PerThread = 200;

    std::thread raiser([&] {
        while (!stop.load()) {
            event.Raise();
        }
    });
    std::vector<std::thread> subscribers;
    for (int t = 0; t < Threads; ++t) {
        subscribers.emplace_back([&] {
            for (int i = 0; i < PerThread; ++i) {
                // Removing a short-lived handler around each lasting one makes the list shrink as
                // well as grow during raises.
                const auto temporary = event.Subscribe([] {});
                event.Subscribe([&] { calls.fetch_add(1); });
                event.Unsubscribe(temporary);
            }
        });
    }
    for (auto& thread : subscribers) {
        thread.join();
    }
    stop = true;
    raiser.join();

    // Drops the calls counted during the race, so one quiet raise counts each lasting handler
    // once: 4 * 200 = 800.
    calls = 0;
    event.Raise();
    EXPECT_EQ(calls.load(), Threads * PerThread);
}

}  // namespace
}  // namespace quendle::engine::events

#pragma once

// Drives asynchronous HTTP work in tests the way the game's main loop does: every frame the
// engine's HTTP client is polled and the manual clock ticks one frame.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <string_view>

#include "engine/async/ManualClock.h"
#include "engine/async/Task.h"
#include "engine/http/HttpClient.h"

namespace quendle::modules::service_http::testing {

/// Frames until `task` completes (at most `limit` of wall time, then the test fails).
template <class T>
void RunUntilCompleted(engine::async::Task<T>& task, engine::http::HttpClient& client,
                       engine::async::ManualClock& clock,
                       std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!task.IsCompleted()) {
        if (std::chrono::steady_clock::now() > deadline) {
            FAIL() << "the request did not complete in time";
        }
        client.WaitForActivity(std::chrono::milliseconds(1));
        client.Poll();
        clock.Frame();
    }
}

/// Frames until `condition` holds (at most `limit` of wall time).
template <class TCondition>
bool RunUntil(TCondition condition, engine::http::HttpClient& client,
              engine::async::ManualClock& clock,
              std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        client.WaitForActivity(std::chrono::milliseconds(1));
        client.Poll();
        clock.Frame();
    }
    return true;
}

}  // namespace quendle::modules::service_http::testing

#pragma once

// Drives asynchronous HTTP work in tests the way the game's main loop does: every frame the
// engine's HTTP client is polled and the manual clock ticks one frame.

#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <stdexcept>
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

/// `text` gzip-compressed (RFC 1952), as a server sends a body with "Content-Encoding: gzip".
inline std::string Gzip(std::string_view text) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK) {
        throw std::runtime_error("deflateInit2 failed");
    }
    std::string out(deflateBound(&stream, static_cast<uLong>(text.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END) {
        throw std::runtime_error("deflate failed");
    }
    return out;
}

}  // namespace quendle::modules::service_http::testing

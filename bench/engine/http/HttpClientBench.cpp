/*
 * Times an HttpClient when it is idle, while one exchange is pending, and over complete exchanges.
 * The last two cases run an httplib server on its own thread, on a free loopback port, and wait
 * until it is running before the client connects. The client is driven from the benchmark thread:
 * Start takes the request and a callback, then WaitForActivity and Poll are repeated until the
 * callback has filled an optional. The client sits in an inner block so that it is destroyed
 * before the server is stopped and its thread joined.
 */
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <optional>
#include <thread>

#include "engine/http/HttpClient.h"

namespace {

using quendle::engine::http::HttpClient;
using quendle::engine::http::HttpClientRequest;
using quendle::engine::http::HttpOutcome;

// What the main loop pays per frame for the client when nothing is in flight.
void BM_PollIdle(benchmark::State& state) {
    HttpClient client;
    for (auto _ : state) {
        client.Poll();
    }
}
BENCHMARK(BM_PollIdle);

// Per frame while one exchange waits for a slow server (sockets checked, nothing arrives).
void BM_PollWaiting(benchmark::State& state) {
    httplib::Server server;
    // Written by the benchmark thread and read by the server's handler thread, hence atomic.
    std::atomic<bool> release = false;
    server.Get("/slow", [&](const httplib::Request&, httplib::Response& response) {
        while (!release) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        response.set_content("done", "text/plain");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    {
        HttpClient client;
        std::optional<HttpOutcome> outcome;
        client.Start(HttpClientRequest("http://127.0.0.1:" + std::to_string(port) + "/slow"),
                     [&](HttpOutcome o) { outcome = std::move(o); });
        // Untimed rounds that let the connection open and the request go out, so the timed polls
        // below meet an exchange that is already waiting.
        for (int i = 0; i < 20; ++i) {
            client.WaitForActivity(std::chrono::milliseconds(5));
            client.Poll();
        }
        for (auto _ : state) {
            client.Poll();
        }
        // The handler loops until this is set, so without it the response would never come and the
        // wait below would not end.
        release = true;
        while (!outcome) {
            client.WaitForActivity(std::chrono::milliseconds(5));
            client.Poll();
        }
    }
    server.stop();
    thread.join();
}
BENCHMARK(BM_PollWaiting);

// A whole local exchange (GET of 1 KiB over a kept-alive connection), polled as fast as possible.
void BM_LocalRoundTrip(benchmark::State& state) {
    httplib::Server server;
    server.Get("/kib", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(std::string(1024, 'k'), "text/plain");
    });
    // The server closes a connection after this many requests; a high limit keeps reconnects out
    // of the timings.
    server.set_keep_alive_max_count(1000000);
    server.set_tcp_nodelay(true);  // else the 40 ms delayed-ACK stall of split writes is measured
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    {
        HttpClient client;
        const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/kib";
        for (auto _ : state) {
            // A fresh optional per exchange: empty means still in flight. The callback holds a
            // reference to it, and the loop below does not end before the callback has run.
            std::optional<HttpOutcome> outcome;
            client.Start(HttpClientRequest(url), [&](HttpOutcome o) { outcome = std::move(o); });
            while (!outcome) {
                client.WaitForActivity(std::chrono::milliseconds(1));
                client.Poll();
            }
            benchmark::DoNotOptimize(outcome->body.size());
        }
    }
    server.stop();
    // Stopping makes listen_after_bind return, which lets the join finish. Destroying a thread
    // that is still joinable would terminate the program.
    thread.join();
}
BENCHMARK(BM_LocalRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

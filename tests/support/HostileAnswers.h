#pragma once

// The ways the hostile backend answers a login or a configuration request, by name.

#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/RawLoopbackServer.h"
#include "utils/gzip/Gzip.h"

namespace quendle::reliability::testing {

struct HostileAnswer {
    const char* name;
    tests::RawLoopbackServer::Behaviour behaviour;
    /// A configuration fetch that gets this answer succeeds with nothing to apply (an empty 200
    /// is the backend saying "nothing new"); every other answer fails it.
    bool fetchSucceeds = false;
};

inline std::string Head(std::size_t contentLength, const std::string& extra = "") {
    return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
           std::to_string(contentLength) + "\r\n" + extra + "Connection: close\r\n\r\n";
}

inline void Answer(int fd, const std::string& body, const std::string& extra = "") {
    tests::SendAll(fd, Head(body.size(), extra) + body);
}

/// A backend envelope whose "data" is `data`, as a well-behaved backend would shape it.
inline std::string Envelope(const std::string& data) {
    return R"({"data":)" + data + R"(,"error":null,"sig":"","success":true})";
}

/// A 200 whose body of 4096 bytes comes one byte a second (never stalling for a whole second).
inline HostileAnswer Trickle() {
    return {"trickles one byte a second", [](int fd, const std::atomic<bool>& stopping) {
                const std::string body = Envelope("{}") + std::string(4096, ' ');
                if (!tests::SendAll(fd, Head(body.size()))) {
                    return;
                }
                for (std::size_t i = 0; i < body.size() && !stopping; ++i) {
                    if (!tests::SendAll(fd, std::string_view(body).substr(i, 1))) {
                        return;
                    }
                    for (int tick = 0; tick < 10 && !stopping; ++tick) {
                        std::this_thread::sleep_for(std::chrono::milliseconds(100));
                    }
                }
            }};
}

/// Reads the request and never answers: the connection stays open until the test ends.
inline HostileAnswer Silent() {
    return {"never answers", tests::RawLoopbackServer::Silent()};
}

/// Every other answer: each comes at once.
inline std::vector<HostileAnswer> QuickHostileAnswers() {
    static const std::string bomb =
        utils::gzip::Gzip::Compress(std::string(64 * 1024 * 1024, '\0'));
    std::string deep(100'000, '[');
    deep += std::string(100'000, ']');
    static const std::string deepBody = Envelope(deep);
    return {
        {"cut off mid-body",
         [](int fd, const std::atomic<bool>&) {
             const std::string body = Envelope(R"({"token":"abc","accounts":[]})");
             tests::SendAll(fd, Head(body.size() + 5000) + body.substr(0, body.size() / 2));
         }},
        {"connection reset before the answer",
         [](int fd, const std::atomic<bool>&) {
             const linger reset{1, 0};
             ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
         }},
        {"connection reset mid-body",
         [](int fd, const std::atomic<bool>&) {
             tests::SendAll(fd, Head(1000) + R"({"data":{"tok)");
             std::this_thread::sleep_for(std::chrono::milliseconds(50));
             const linger reset{1, 0};
             ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
         }},
        {"claims gzip, sends plain text",
         [](int fd, const std::atomic<bool>&) {
             Answer(fd, Envelope("{}"), "Content-Encoding: gzip\r\n");
         }},
        {"an encoding nobody asked for",
         [](int fd, const std::atomic<bool>&) {
             Answer(fd, "\x1f\x8b" + std::string(300, '\x7f'), "Content-Encoding: x-squash\r\n");
         }},
        {"gzip bomb (64 MiB of zeros)",
         [](int fd, const std::atomic<bool>&) { Answer(fd, bomb, "Content-Encoding: gzip\r\n"); }},
        {"50 MB body",
         [](int fd, const std::atomic<bool>& stopping) {
             constexpr std::size_t total = 50'000'000;
             const std::string open = R"({"data":")";
             if (!tests::SendAll(fd, Head(total) + open)) {
                 return;
             }
             const std::string chunk(64 * 1024, 'a');
             for (std::size_t sent = open.size(); sent < total && !stopping;) {
                 const std::size_t n = std::min(chunk.size(), total - sent);
                 if (!tests::SendAll(fd, std::string_view(chunk).substr(0, n))) {
                     return;
                 }
                 sent += n;
             }
         }},
        {"JSON nested 100,000 deep",
         [](int fd, const std::atomic<bool>&) { Answer(fd, deepBody); }},
        {"invalid UTF-8",
         [](int fd, const std::atomic<bool>&) {
             Answer(fd,
                    Envelope("{\"token\":\"\xff\xfe\xc0\x80\",\"accounts\":[\"\xed\xa0\x80\"]}"));
         }},
        {"an array instead of the envelope",
         [](int fd, const std::atomic<bool>&) { Answer(fd, R"([{"data":{},"success":true}])"); }},
        {"envelope members of the wrong types",
         [](int fd, const std::atomic<bool>&) {
             Answer(fd, R"({"data":"token","error":5,"sig":[],"success":"yes"})");
         }},
        {"an empty 200", [](int fd, const std::atomic<bool>&) { Answer(fd, ""); }, true},
    };
}

}  // namespace quendle::reliability::testing

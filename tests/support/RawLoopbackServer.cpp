/*
 * Serves plain sockets for tests that need control over the bytes. One thread accepts connections
 * and gives each a thread of its own, which reads the request, records it, puts it in a
 * thread-local slot and calls the test's behaviour. One mutex guards the list of threads and
 * another the recorded requests, while the atomic stopping flag is what ends the loops. The
 * destructor joins the threads before it closes the listening socket.
 */
#include "support/RawLoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <utility>

namespace quendle::tests {
namespace {

std::string& CurrentRequestSlot() {
    // Each connection has its own thread, so a behaviour sees its own request without a lock.
    thread_local std::string request;
    return request;
}

}  // namespace

bool SendAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // One call may take only part of the bytes: if 6 of 10 are accepted, the next turn sends
        // the other 4.
        const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

RawLoopbackServer::RawLoopbackServer(Behaviour behaviour) : _behaviour(std::move(behaviour)) {
    _listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int on = 1;
    ::setsockopt(_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(_listener, 16) != 0) {
        ::close(_listener);
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    socklen_t length = sizeof address;
    ::getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length);
    _port = ntohs(address.sin_port);
    // Started last, because the loop uses the listening socket at once.
    _acceptor = std::thread([this] { AcceptLoop(); });
}

RawLoopbackServer::~RawLoopbackServer() {
    _stopping = true;
    // Once the acceptor has ended, no connection can be added, so the loop below joins them all.
    _acceptor.join();
    std::lock_guard lock(_mutex);
    for (auto& connection : _connections) {
        connection.join();
    }
    ::close(_listener);
}

RawLoopbackServer::Behaviour RawLoopbackServer::Silent() {
    return [](int, const std::atomic<bool>& stopping) {
        while (!stopping) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    };
}

const std::string& RawLoopbackServer::CurrentRequest() {
    return CurrentRequestSlot();
}

std::string RawLoopbackServer::Url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(_port) + std::string(path);
}

std::vector<std::string> RawLoopbackServer::Requests() const {
    std::lock_guard lock(_requestsMutex);
    return _requests;
}

void RawLoopbackServer::AcceptLoop() {
    while (!_stopping) {
        pollfd ready{_listener, POLLIN, 0};
        // The short timeout brings the loop back to the stopping flag about every 20 milliseconds
        // while no client connects.
        if (::poll(&ready, 1, 20) <= 0) {
            continue;
        }
        const int fd = ::accept4(_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        // Counted before anything is read, so `Connections` can exceed the number of `Requests`.
        ++_accepted;
        std::lock_guard lock(_mutex);
        _connections.emplace_back([this, fd] {
            std::string request;
            if (ReadRequest(fd, request)) {
                {
                    std::lock_guard requestsLock(_requestsMutex);
                    _requests.push_back(request);
                }
                CurrentRequestSlot() = request;
                _behaviour(fd, _stopping);
            }
            ::close(fd);
        });
    }
}

bool RawLoopbackServer::ReadRequest(int fd, std::string& request) const {
    char buffer[4096];
    std::size_t expected = std::string::npos;
    while (expected == std::string::npos || request.size() < expected) {
        pollfd ready{fd, POLLIN, 0};
        // A client that stays silent for five seconds is closed without being recorded or reaching
        // the behaviour.
        if (_stopping || ::poll(&ready, 1, 5000) <= 0) {
            return false;
        }
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            return false;
        }
        request.append(buffer, static_cast<std::size_t>(n));
        const std::size_t headEnd = request.find("\r\n\r\n");
        if (headEnd != std::string::npos && expected == std::string::npos) {
            std::size_t bodyLength = 0;
            // Only this copy is lowered to find the field in any case; the recorded request keeps
            // its bytes.
            std::string head = request.substr(0, headEnd);
            for (char& c : head) {
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
            const std::size_t field = head.find("content-length:");
            if (field != std::string::npos) {
                // 15 is the length of "content-length:"; strtoul skips the space after it and
                // stops at the end of the line.
                bodyLength = std::strtoul(head.c_str() + field + 15, nullptr, 10);
            }
            // The 4 is the blank line's "\r\n\r\n". For "POST / HTTP/1.1" with "Content-Length: 5"
            // the head ends at 34, so 34 + 4 + 5 = 43 bytes are awaited. Without the field the
            // request ends with its head.
            expected = headEnd + 4 + bodyLength;
        }
    }
    return true;
}

}  // namespace quendle::tests

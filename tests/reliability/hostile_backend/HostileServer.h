#pragma once

// A backend of the test's own on 127.0.0.1 that misbehaves on purpose: every connection it
// accepts has its request read whole and is then handed to the test's behaviour, which writes
// whatever bytes it likes (or none) on the raw socket.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace quendle::reliability::testing {

/// Writes all of `bytes` (no SIGPIPE); false once the peer is gone.
inline bool SendAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

class HostileServer {
public:
    /// Called on the connection's own thread with the socket and a flag that turns true when the
    /// test ends (a behaviour that waits must watch it).
    using Behaviour = std::function<void(int fd, const std::atomic<bool>& stopping)>;

    explicit HostileServer(Behaviour behaviour) : _behaviour(std::move(behaviour)) {
        _listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const int on = 1;
        ::setsockopt(_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (::bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(_listener, 16) != 0) {
            throw std::runtime_error("cannot listen on 127.0.0.1");
        }
        socklen_t length = sizeof address;
        ::getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length);
        _port = ntohs(address.sin_port);
        _acceptor = std::thread([this] { AcceptLoop(); });
    }

    ~HostileServer() {
        _stopping = true;
        _acceptor.join();
        std::lock_guard lock(_mutex);
        for (auto& connection : _connections) {
            connection.join();
        }
        ::close(_listener);
    }

    HostileServer(const HostileServer&) = delete;
    HostileServer& operator=(const HostileServer&) = delete;

    /// Inside a behaviour: the request of the connection it answers (head and body).
    static const std::string& CurrentRequest() { return CurrentRequestSlot(); }

    int Port() const { return _port; }
    int Connections() const { return _accepted; }
    /// Every request read so far, head and body, as it arrived.
    std::vector<std::string> Requests() {
        std::lock_guard lock(_requestsMutex);
        return _requests;
    }

private:
    void AcceptLoop() {
        while (!_stopping) {
            pollfd ready{_listener, POLLIN, 0};
            if (::poll(&ready, 1, 20) <= 0) {
                continue;
            }
            const int fd = ::accept4(_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) {
                continue;
            }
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

    static std::string& CurrentRequestSlot() {
        thread_local std::string request;
        return request;
    }

    /// Reads the head and as many body bytes as Content-Length says.
    bool ReadRequest(int fd, std::string& request) const {
        char buffer[4096];
        std::size_t expected = std::string::npos;
        while (expected == std::string::npos || request.size() < expected) {
            pollfd ready{fd, POLLIN, 0};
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
                std::string head = request.substr(0, headEnd);
                for (char& c : head) {
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                }
                const std::size_t field = head.find("content-length:");
                if (field != std::string::npos) {
                    bodyLength = std::strtoul(head.c_str() + field + 15, nullptr, 10);
                }
                expected = headEnd + 4 + bodyLength;
            }
        }
        return true;
    }

    Behaviour _behaviour;
    int _listener = -1;
    int _port = 0;
    std::atomic<bool> _stopping{false};
    std::atomic<int> _accepted{0};
    std::thread _acceptor;
    std::mutex _mutex;
    std::vector<std::thread> _connections;
    std::mutex _requestsMutex;
    std::vector<std::string> _requests;
};

}  // namespace quendle::reliability::testing

#pragma once

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace quendle::engine::http::testing {

/// An HTTP server on 127.0.0.1 and a free port, run on its own thread for the test's lifetime.
/// The test adds its handlers through `Http()` before `Start()`.
class TestServer {
public:
    TestServer() : _server(std::make_unique<httplib::Server>()) {}
    TestServer(const std::string& certificate, const std::string& key)
        : _server(std::make_unique<httplib::SSLServer>(certificate.c_str(), key.c_str())) {}
    ~TestServer() {
        ReleaseBlocked();
        _server->stop();
        if (_thread.joinable()) {
            _thread.join();
        }
    }

    httplib::Server& Http() { return *_server; }

    void Start() {
        _server->set_keep_alive_timeout(1);
        _port = _server->bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server->listen_after_bind(); });
        // stop() does nothing to a server that is not running yet, which would leave the thread
        // in accept() for ever.
        while (!_server->is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    std::string Url(const std::string& path, const char* scheme = "http") const {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(_port) + path;
    }
    int Port() const { return _port; }

    /// For handlers that must hang: blocks until the test ends (or releases them).
    void Block() {
        std::unique_lock lock(_mutex);
        ++_blocked;
        _changed.notify_all();
        _changed.wait_for(lock, std::chrono::seconds(30), [this] { return _released; });
    }
    /// True once some handler is in `Block()`: the exchange is known to be under way.
    bool IsBlocked() {
        std::lock_guard lock(_mutex);
        return _blocked > 0;
    }
    void ReleaseBlocked() {
        std::lock_guard lock(_mutex);
        _released = true;
        _changed.notify_all();
    }

private:
    std::unique_ptr<httplib::Server> _server;
    std::thread _thread;
    int _port = 0;
    std::mutex _mutex;
    std::condition_variable _changed;
    int _blocked = 0;
    bool _released = false;
};

/// A socket on 127.0.0.1 that is bound and either listening without ever accepting (the kernel
/// completes connections, nobody answers) or not listening at all (connections are refused).
class RawSocket {
public:
    explicit RawSocket(bool listening) {
        _fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(_fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        if (listening) {
            ::listen(_fd, 16);
        }
        socklen_t length = sizeof address;
        ::getsockname(_fd, reinterpret_cast<sockaddr*>(&address), &length);
        _port = ntohs(address.sin_port);
    }
    ~RawSocket() {
        ::close(_fd);
        if (_thread.joinable()) {
            _thread.join();
        }
    }

    /// On a listening socket: answers one connection with `response` and keeps the request's
    /// bytes exactly as they arrived (head and body), for `Captured()`.
    void AnswerOnce(std::string response) {
        _thread = std::thread([this, response = std::move(response)] {
            const int connection = ::accept(_fd, nullptr, nullptr);
            if (connection < 0) {
                return;
            }
            std::string request;
            char buffer[4096];
            // Read the head, then as many body bytes as Content-Length says.
            std::size_t expected = std::string::npos;
            while (expected == std::string::npos || request.size() < expected) {
                const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
                if (n <= 0) {
                    break;
                }
                request.append(buffer, static_cast<std::size_t>(n));
                const std::size_t headEnd = request.find("\r\n\r\n");
                if (expected == std::string::npos && headEnd != std::string::npos) {
                    const std::size_t field = request.find("Content-Length: ");
                    const std::size_t length =
                        field < headEnd ? std::stoul(request.substr(field + 16)) : 0;
                    expected = headEnd + 4 + length;
                }
            }
            {
                std::lock_guard lock(_mutex);
                _captured = request;
            }
            ::send(connection, response.data(), response.size(), MSG_NOSIGNAL);
            ::close(connection);
        });
    }
    std::string Captured() {
        std::lock_guard lock(_mutex);
        return _captured;
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(_port) + path;
    }

private:
    int _fd = -1;
    int _port = 0;
    std::thread _thread;
    std::mutex _mutex;
    std::string _captured;
};

}  // namespace quendle::engine::http::testing

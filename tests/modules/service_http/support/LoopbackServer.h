#pragma once

// A small HTTP server of a test's own on 127.0.0.1 (a free port), serving every method and path
// with one handler on a background thread. It records the requests it received, and can hold a
// request unanswered until the test releases it (a server that never answers, or one that is
// cancelled mid-request).

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace quendle::modules::service_http::testing {

/// What the server saw of one request.
struct ReceivedRequest {
    std::string method;
    std::string path;
    httplib::Headers headers;
    std::string body;

    bool HasHeader(const std::string& name) const { return headers.find(name) != headers.end(); }
    std::string Header(const std::string& name) const {
        const auto it = headers.find(name);
        return it == headers.end() ? std::string() : it->second;
    }
};

class LoopbackServer {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    explicit LoopbackServer(Handler handler) : _handler(std::move(handler)) {
        const auto serve = [this](const httplib::Request& request, httplib::Response& response) {
            {
                std::lock_guard lock(_mutex);
                _received.push_back({request.method, request.path, request.headers, request.body});
            }
            _receivedSignal.notify_all();
            _handler(request, response);
        };
        // One request per connection: a kept-alive connection would hold the server's stop
        // until its idle timeout.
        _server.set_keep_alive_max_count(1);
        _server.Get(".*", serve);
        _server.Post(".*", serve);
        _server.Put(".*", serve);
        _server.Delete(".*", serve);
        _server.Patch(".*", serve);
        _port = _server.bind_to_any_port("127.0.0.1");
        if (_port <= 0) {
            throw std::runtime_error("The test server cannot listen on 127.0.0.1");
        }
        _thread = std::thread([this] { _server.listen_after_bind(); });
        while (!_server.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    ~LoopbackServer() {
        Release();
        _server.stop();
        _thread.join();
    }

    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int Port() const { return _port; }
    std::string Url(std::string_view path = "/") const {
        return "http://127.0.0.1:" + std::to_string(_port) + std::string(path);
    }

    std::vector<ReceivedRequest> Received() const {
        std::lock_guard lock(_mutex);
        return _received;
    }
    std::size_t ReceivedCount() const {
        std::lock_guard lock(_mutex);
        return _received.size();
    }

    /// For handlers: blocks until the test calls Release (or the server goes away), at most
    /// `limit`.
    void HoldUntilReleased(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        std::unique_lock lock(_mutex);
        _releaseSignal.wait_for(lock, limit, [this] { return _released; });
    }
    void Release() {
        {
            std::lock_guard lock(_mutex);
            _released = true;
        }
        _releaseSignal.notify_all();
    }

private:
    Handler _handler;
    httplib::Server _server;
    std::thread _thread;
    int _port = 0;
    mutable std::mutex _mutex;
    std::condition_variable _receivedSignal;
    std::condition_variable _releaseSignal;
    bool _released = false;
    std::vector<ReceivedRequest> _received;
};

/// A port on 127.0.0.1 that nothing listens on (bound once, then closed): connecting is
/// refused.
inline int ClosedLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (fd >= 0) {
            ::close(fd);
        }
        throw std::runtime_error("Cannot find a free port on 127.0.0.1");
    }
    ::close(fd);
    return ntohs(address.sin_port);
}

}  // namespace quendle::modules::service_http::testing

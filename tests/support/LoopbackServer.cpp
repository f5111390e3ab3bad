/*
 * Runs an httplib server on a background thread so that a test can talk real HTTP to 127.0.0.1.
 * Both constructors register their routes first and then share one start step, which binds a port,
 * launches the listening thread and waits until it runs. Handlers run on the server's threads
 * while the test asks from its own, so the request list, the hold count and the release flag share
 * one mutex.
 */
#include "support/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <utility>

namespace quendle::tests {

bool LoopbackServer::Request::HasHeader(const std::string& name) const {
    // httplib compares header names without regard to case, so "content-type" finds
    // "Content-Type".
    return headers.find(name) != headers.end();
}

std::string LoopbackServer::Request::Header(const std::string& name) const {
    const auto found = headers.find(name);
    return found == headers.end() ? std::string() : found->second;
}

LoopbackServer::LoopbackServer(Handler handler) : _server(std::make_unique<httplib::Server>()) {
    const auto serve = [this, handler = std::move(handler)](const httplib::Request& request,
                                                            httplib::Response& response) {
        {
            std::lock_guard lock(_mutex);
            // Kept before the handler runs, so a client that has its answer finds the request in
            // `Received`. The lock must end with this block: a handler that calls
            // `HoldUntilReleased` takes the same mutex.
            _received.push_back({request.method, request.path, request.headers, request.body});
        }
        handler(request, response);
    };
    _server->Get(".*", serve);
    _server->Post(".*", serve);
    _server->Put(".*", serve);
    _server->Delete(".*", serve);
    _server->Patch(".*", serve);
    Start();
}

LoopbackServer::LoopbackServer(const Routes& routes, const Tls* tls)
    : _server(tls ? std::make_unique<httplib::SSLServer>(tls->certificateFile.c_str(),
                                                         tls->keyFile.c_str())
                  : std::make_unique<httplib::Server>()) {
    routes(*_server);
    Start();
}

void LoopbackServer::Start() {
    _server->set_keep_alive_max_count(1);
    _port = _server->bind_to_any_port("127.0.0.1");
    if (_port <= 0) {
        throw std::runtime_error("The test server cannot listen on 127.0.0.1");
    }
    _thread = std::thread([this] { _server->listen_after_bind(); });
    // stop() does nothing to a server that is not running yet, which would leave the thread in
    // accept() for ever.
    while (!_server->is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

LoopbackServer::~LoopbackServer() {
    // Comes before the join: a handler still held would otherwise keep the server's thread busy
    // until its limit ran out.
    Release();
    _server->stop();
    _thread.join();
}

std::string LoopbackServer::Url(std::string_view path, std::string_view scheme) const {
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(_port) + std::string(path);
}

std::vector<LoopbackServer::Request> LoopbackServer::Received() const {
    std::lock_guard lock(_mutex);
    return _received;
}

std::size_t LoopbackServer::ReceivedCount() const {
    std::lock_guard lock(_mutex);
    return _received.size();
}

void LoopbackServer::HoldUntilReleased(std::chrono::milliseconds limit) {
    std::unique_lock lock(_mutex);
    ++_holding;
    // The wait gives up the mutex while it sleeps, so `IsHolding` and `Release` can get in. With
    // the flag already set it returns at once, and after `limit` the handler goes on just the
    // same.
    _released.wait_for(lock, limit, [this] { return _isReleased; });
    --_holding;
}

bool LoopbackServer::IsHolding() const {
    std::lock_guard lock(_mutex);
    return _holding > 0;
}

void LoopbackServer::Release() {
    {
        std::lock_guard lock(_mutex);
        _isReleased = true;
    }
    _released.notify_all();
}

int ClosedLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname then writes back into `address`.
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

}  // namespace quendle::tests

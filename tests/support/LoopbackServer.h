#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace quendle::tests {

/// An HTTP server of the test's own on 127.0.0.1 and a free port, serving on a thread of its
/// own from construction until it goes away. It answers either every method and path with one
/// handler, keeping what it received, or the routes a test adds to it (optionally over TLS). A
/// handler can hold its request unanswered until the test releases it (a server that never
/// answers, or one that is cancelled mid-request). Each connection carries one request, so
/// stopping never waits for an idle connection.
class LoopbackServer {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;
    using Routes = std::function<void(httplib::Server&)>;

    /// What the server saw of one request.
    struct Request {
        std::string method;
        std::string path;
        httplib::Headers headers;
        std::string body;

        bool HasHeader(const std::string& name) const;
        /// The first value of the header `name`; the empty text when there is none.
        std::string Header(const std::string& name) const;
    };

    /// A self-signed certificate and its key, as PEM files: the server speaks HTTPS.
    struct Tls {
        std::string certificateFile;
        std::string keyFile;
    };

    /// Every request, whatever its method and path, is kept and then answered by `handler`.
    explicit LoopbackServer(Handler handler);
    /// Serves what `routes` adds to the server (requests are not kept), over TLS when `tls` is
    /// given.
    explicit LoopbackServer(const Routes& routes, const Tls* tls = nullptr);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int Port() const { return _port; }
    /// "http://127.0.0.1:<port><path>" (or "https://..." with `scheme`).
    std::string Url(std::string_view path = "/", std::string_view scheme = "http") const;

    /// The requests kept so far, in the order they arrived.
    std::vector<Request> Received() const;
    std::size_t ReceivedCount() const;

    /// For handlers: blocks until the test calls `Release` (or the server goes away), at most
    /// `limit`.
    void HoldUntilReleased(std::chrono::milliseconds limit = std::chrono::seconds(10));
    /// True while some handler is held in `HoldUntilReleased`: the exchange is under way.
    bool IsHolding() const;
    /// Lets every held handler, and every later one, go on at once.
    void Release();

private:
    void Start();

    std::unique_ptr<httplib::Server> _server;
    std::thread _thread;
    int _port = 0;
    mutable std::mutex _mutex;
    std::condition_variable _released;
    bool _isReleased = false;
    int _holding = 0;
    std::vector<Request> _received;
};

/// A port on 127.0.0.1 that nothing listens on (bound once, then closed): connecting is
/// refused.
int ClosedLoopbackPort();

}  // namespace quendle::tests

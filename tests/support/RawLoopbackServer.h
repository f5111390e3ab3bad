#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace quendle::tests {

/// A server of the test's own on 127.0.0.1 and a free port that answers at the socket: every
/// connection it accepts has its request read whole (head, and as many body bytes as
/// Content-Length says) and is then handed to the test's behaviour, on a thread of its own,
/// which writes whatever bytes it likes (or none) before the connection is closed. For
/// backends that misbehave on purpose and for looking at a request byte for byte.
class RawLoopbackServer {
public:
    /// Called with the socket and a flag that turns true when the server goes away (a
    /// behaviour that waits must watch it).
    using Behaviour = std::function<void(int fd, const std::atomic<bool>& stopping)>;

    explicit RawLoopbackServer(Behaviour behaviour);
    ~RawLoopbackServer();
    RawLoopbackServer(const RawLoopbackServer&) = delete;
    RawLoopbackServer& operator=(const RawLoopbackServer&) = delete;

    /// The behaviour that never answers: the connection stays open until the server goes away.
    static Behaviour Silent();

    /// Inside a behaviour: the request of the connection it answers (head and body).
    static const std::string& CurrentRequest();

    int Port() const { return _port; }
    /// "http://127.0.0.1:<port><path>".
    std::string Url(std::string_view path = "/") const;
    int Connections() const { return _accepted; }
    /// Every request read so far, head and body, as it arrived.
    std::vector<std::string> Requests() const;

private:
    void AcceptLoop();
    bool ReadRequest(int fd, std::string& request) const;

    Behaviour _behaviour;
    int _listener = -1;
    int _port = 0;
    std::atomic<bool> _stopping{false};
    std::atomic<int> _accepted{0};
    std::thread _acceptor;
    std::mutex _mutex;
    std::vector<std::thread> _connections;
    mutable std::mutex _requestsMutex;
    std::vector<std::string> _requests;
};

/// Writes all of `bytes` to the socket `fd` (no SIGPIPE); false once the peer is gone.
bool SendAll(int fd, std::string_view bytes);

}  // namespace quendle::tests

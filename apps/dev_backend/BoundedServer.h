#pragma once

#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <string>

#include "dev_backend/ClientConnections.h"
#include "dev_backend/ConnectionSettings.h"

namespace quendle::dev_backend {

/// An HTTP server whose clients cannot hold its workers for long: httplib serves a connection
/// on one worker from its first byte to its close, and bounds only each single read by a
/// timeout, so clients that connect and send nothing, or a request a byte at a time, keep a
/// worker each and every other request waits behind them. Here a worker waits at most the idle
/// timeout for a request to begin and the request read timeout for it to arrive whole, on any
/// connection; a client address holds at most its connections, a new one taking the place of
/// the one that has waited longest on its client (ClientConnections); and the worker pool has
/// the size given. Routes, handlers and the other settings are httplib's.
class BoundedServer final : public httplib::Server {
public:
    /// The pool size for a machine: four threads per hardware thread, at least 8, as most of
    /// the time of a worker is spent waiting for a client or for the database.
    static std::size_t WorkerThreadsForThisMachine();

    /// Sizes what `settings` leaves at 0 (the pool to the machine, the connections per client to
    /// half the workers). Throws std::invalid_argument when a timeout or the requests per
    /// connection is not positive, std::runtime_error when the stop signal cannot be made.
    explicit BoundedServer(ConnectionSettings settings);
    ~BoundedServer() override;

    BoundedServer(const BoundedServer&) = delete;
    BoundedServer& operator=(const BoundedServer&) = delete;

    /// Binds `host` on `port` (any free port for 0) with a listen queue as deep as the system
    /// allows, so that a burst of connections is not refused before it reaches the workers.
    /// The port bound, or -1.
    int Bind(const std::string& host, int port);

    /// Routes POST requests as httplib::Server::Post does (and hides it); while `handler` runs,
    /// its connection counts as being answered, so it is not shut down to make room.
    BoundedServer& Post(const std::string& pattern, Handler handler);

    /// Stops serving: connections waiting for or reading a request are closed at once, an answer
    /// being written is finished first. Returns at once; listen_after_bind returns on its thread
    /// when the workers are done. A server shut down does not serve again.
    void Shutdown();

    /// How many connections of the client at `address` are open (taken up by a worker).
    std::size_t OpenConnections(const std::string& address) const {
        return _clients.OpenCount(address);
    }

private:
    bool process_and_close_socket(socket_t sock) override;

    ConnectionSettings _settings;
    ClientConnections _clients;
    // Readable once Shutdown was called: every wait of a worker on a client watches it too.
    int _stopSignal = -1;
};

}  // namespace quendle::dev_backend

#pragma once

#include <chrono>
#include <cstddef>

namespace quendle::dev_backend {

/// How long and how many connections the backend's server (BoundedServer) serves.
struct ConnectionSettings {
    /// Threads serving connections, one connection each at a time; 0 sizes the pool to the
    /// machine: four per hardware thread, at least 8.
    std::size_t workerThreads = 0;
    /// Longest wait for a request to begin on an open connection, a new one or one kept alive;
    /// a connection that sends nothing for that long is closed.
    std::chrono::milliseconds idleTimeout{2000};
    /// Longest a request may take to arrive whole, head and body, from its first byte; a slower
    /// one is closed unanswered.
    std::chrono::milliseconds requestReadTimeout{2000};
    /// Longest one write of an answer may wait for the client to take it.
    std::chrono::milliseconds writeTimeout{5000};
    /// Requests answered on one kept-alive connection before it is closed.
    std::size_t requestsPerConnection = 5;
    /// Connections one client address may have open at once; 0 allows half the worker threads.
    /// A further one takes the place of the one that has waited longest on its client (idle, or
    /// still sending its request); when all are being answered, it is closed unanswered. The
    /// backend listens on 127.0.0.1 only, and local clients connect from 127.0.0.1 unless they
    /// bind another loopback address: for them this bounds their connections together.
    std::size_t connectionsPerClient = 0;
};

}  // namespace quendle::dev_backend

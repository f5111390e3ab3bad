#pragma once

#include <chrono>
#include <cstddef>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace quendle::dev_backend {

/// The open connections of each client address, at most `perClient` of them, so that one client
/// cannot hold every worker of the server.
///
/// When a connection arrives from an address that has `perClient` open, the one of them that has
/// waited longest on its client (for a request to begin, or to arrive whole) is shut down to make
/// room: a client that is quiet or slow gives way to one that has just connected, so connections
/// left idle cannot lock out a client on the same address (on 127.0.0.1 every local client has
/// the same one). Connections being answered are never shut down; when all of them are, the new
/// one is refused. Thread-safe.
class ClientConnections {
public:
    using Clock = std::chrono::steady_clock;

private:
    struct Entry {
        int fd;
        bool answering = false;
        Clock::time_point waitingSince;
        // Shut down to make room: no longer counted, gone once its worker lets go of it.
        bool displaced = false;
    };

public:
    /// One open connection; destroying the slot closes it in the count. Its socket must stay
    /// open until then, as making room shuts the socket down (it never closes it).
    class Slot {
    public:
        Slot(Slot&& other) noexcept;
        Slot& operator=(Slot&&) = delete;
        Slot(const Slot&) = delete;
        Slot& operator=(const Slot&) = delete;
        ~Slot();

        /// The connection waits on its client from `now`: for a request to begin and arrive.
        void Waiting(Clock::time_point now);
        /// The connection's request is being answered: it is not shut down to make room.
        void Answering();

    private:
        friend class ClientConnections;
        Slot(ClientConnections& owner, std::string address, std::list<Entry>::iterator entry);

        ClientConnections* _owner;
        std::string _address;
        std::list<Entry>::iterator _entry;
    };

    /// Throws std::invalid_argument when `perClient` is 0.
    explicit ClientConnections(std::size_t perClient);

    /// A slot for the connection on socket `fd` of `address`, waiting on its client from `now`;
    /// absent when `address` has `perClient` open and all of them are being answered.
    std::optional<Slot> Open(const std::string& address, int fd, Clock::time_point now);
    /// How many connections of `address` are open and counted (not displaced).
    std::size_t OpenCount(const std::string& address) const;

private:
    void Close(const std::string& address, std::list<Entry>::iterator entry);

    std::size_t _perClient;
    mutable std::mutex _mutex;
    // Only addresses with a connection open: the map holds no more than the open connections.
    std::unordered_map<std::string, std::list<Entry>> _open;
};

}  // namespace quendle::dev_backend

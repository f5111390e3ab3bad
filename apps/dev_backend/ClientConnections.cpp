/*
 * Keeps a list of open connections for each client address and shuts one down when a new one would
 * exceed the limit. Open adds an entry and hands out a Slot; the Slot marks it as waiting or
 * answering and, on destruction, erases it through Close. One mutex guards the map and its
 * entries. List iterators survive changes to other entries, so a Slot can hold one.
 */
#include "dev_backend/ClientConnections.h"

#include <sys/socket.h>

#include <stdexcept>
#include <utility>

namespace quendle::dev_backend {

ClientConnections::Slot::Slot(ClientConnections& owner, std::string address,
                              std::list<Entry>::iterator entry)
    : _owner(&owner), _address(std::move(address)), _entry(entry) {}

// The moved-from slot loses its owner, so its destructor closes nothing and the entry is erased
// once.
ClientConnections::Slot::Slot(Slot&& other) noexcept
    : _owner(std::exchange(other._owner, nullptr)),
      _address(std::move(other._address)),
      _entry(other._entry) {}

ClientConnections::Slot::~Slot() {
    if (_owner != nullptr) {
        _owner->Close(_address, _entry);
    }
}

void ClientConnections::Slot::Waiting(Clock::time_point now) {
    const std::lock_guard lock(_owner->_mutex);
    _entry->answering = false;
    _entry->waitingSince = now;
}

void ClientConnections::Slot::Answering() {
    const std::lock_guard lock(_owner->_mutex);
    _entry->answering = true;
}

ClientConnections::ClientConnections(std::size_t perClient) : _perClient(perClient) {
    if (perClient == 0) {
        throw std::invalid_argument("A client must be allowed at least one connection");
    }
}

std::optional<ClientConnections::Slot> ClientConnections::Open(const std::string& address, int fd,
                                                               Clock::time_point now) {
    const std::lock_guard lock(_mutex);
    auto& entries = _open[address];
    std::size_t counted = 0;
    auto longestWaiting = entries.end();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        // A displaced entry stays listed until its worker lets go, but no longer takes up room.
        if (it->displaced) {
            continue;
        }
        ++counted;
        if (!it->answering &&
            (longestWaiting == entries.end() || it->waitingSince < longestWaiting->waitingSince)) {
            longestWaiting = it;
        }
    }
    // With a limit of 2 and connections waiting since 10 s and 12 s, a third displaces the one
    // from 10 s: three entries are listed, two count.
    if (counted >= _perClient) {
        if (longestWaiting == entries.end()) {
            return std::nullopt;
        }
        // Its worker's wait ends at once; the worker closes the socket when it lets go.
        longestWaiting->displaced = true;
        ::shutdown(longestWaiting->fd, SHUT_RDWR);
    }
    entries.push_back(Entry{fd, false, now, false});
    return Slot(*this, address, std::prev(entries.end()));
}

std::size_t ClientConnections::OpenCount(const std::string& address) const {
    const std::lock_guard lock(_mutex);
    const auto it = _open.find(address);
    if (it == _open.end()) {
        return 0;
    }
    std::size_t counted = 0;
    for (const Entry& entry : it->second) {
        counted += entry.displaced ? 0 : 1;
    }
    return counted;
}

void ClientConnections::Close(const std::string& address, std::list<Entry>::iterator entry) {
    const std::lock_guard lock(_mutex);
    const auto it = _open.find(address);
    if (it == _open.end()) {
        return;
    }
    it->second.erase(entry);
    // Dropping the empty list keeps the map from growing with every address seen.
    if (it->second.empty()) {
        _open.erase(it);
    }
}

}  // namespace quendle::dev_backend

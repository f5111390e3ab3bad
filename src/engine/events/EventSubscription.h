#pragma once

#include <cstdint>

namespace quendle::engine::events {

/// Identifies one handler subscribed to an Event; pass it to Unsubscribe. An empty (default)
/// subscription identifies nothing.
struct EventSubscription {
    std::uint64_t id = 0;

    explicit operator bool() const noexcept { return id != 0; }
    friend bool operator==(const EventSubscription&, const EventSubscription&) = default;
};

}  // namespace quendle::engine::events

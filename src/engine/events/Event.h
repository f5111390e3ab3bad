#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/events/EventSubscription.h"
#include "engine/events/ScopedSubscription.h"

namespace quendle::engine::events {

/// A multicast callback. Handlers run in subscription order on the thread that raises.
///
/// The handler list is copy-on-write: Subscribe and Unsubscribe swap in a new list, so they are
/// safe from any thread and during a raise (no handler runs under a lock). A
/// raise works on the list as it was when it began: a handler unsubscribed (or subscribed)
/// meanwhile does not change that raise. Raising without subscribers does nothing. An exception
/// from a handler propagates to the raiser and the later handlers do not run.
///
/// Not copyable; movable (subscriptions move with it; a moved-from event must not be used).
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() : _state(std::make_shared<State>()) {}
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    /// Adds a handler at the end. Throws std::invalid_argument for an empty handler.
    EventSubscription Subscribe(Handler handler) { return _state->Add(std::move(handler)); }
    EventSubscription operator+=(Handler handler) { return Subscribe(std::move(handler)); }

    /// A subscription that unsubscribes when it is destroyed, also after the event is gone.
    [[nodiscard]] ScopedSubscription SubscribeScoped(Handler handler) {
        const EventSubscription subscription = Subscribe(std::move(handler));
        std::weak_ptr<State> weak = _state;
        return ScopedSubscription([weak, subscription] {
            if (auto state = weak.lock()) {
                state->Remove(subscription);
            }
        });
    }

    /// Removes a handler; false when it was not subscribed (or already removed).
    bool Unsubscribe(const EventSubscription& subscription) { return _state->Remove(subscription); }
    bool operator-=(const EventSubscription& subscription) { return Unsubscribe(subscription); }

    /// Calls every handler with `args`, in subscription order.
    void Raise(Args... args) const {
        const auto handlers = _state->Snapshot();
        if (!handlers) {
            return;
        }
        for (const auto& entry : *handlers) {
            entry.handler(args...);
        }
    }
    void operator()(Args... args) const { Raise(std::forward<Args>(args)...); }

    bool HasSubscribers() const noexcept {
        const auto handlers = _state->Snapshot();
        return handlers && !handlers->empty();
    }

    /// Removes every handler.
    void Clear() { _state->Clear(); }

private:
    struct Entry {
        std::uint64_t id;
        Handler handler;
    };
    using List = std::vector<Entry>;

    // Copy-on-write: a raise copies the pointer under the lock and runs without it; a change
    // builds a new list and swaps it in. (A mutex rather than std::atomic<std::shared_ptr>:
    // libstdc++ 12 implements that with an internal lock ThreadSanitizer cannot see.)
    struct State {
        mutable std::mutex mutex;
        std::shared_ptr<const List> handlers;
        std::uint64_t nextId = 1;

        std::shared_ptr<const List> Snapshot() const {
            std::lock_guard lock(mutex);
            return handlers;
        }

        void Clear() {
            std::shared_ptr<const List> old;  // released outside the lock
            std::lock_guard lock(mutex);
            old = std::move(handlers);
        }

        EventSubscription Add(Handler handler) {
            if (!handler) {
                throw std::invalid_argument("Event::Subscribe: empty handler");
            }
            std::shared_ptr<const List> old;
            std::lock_guard lock(mutex);
            auto list = handlers ? std::make_shared<List>(*handlers) : std::make_shared<List>();
            const std::uint64_t id = nextId++;
            list->push_back(Entry{id, std::move(handler)});
            old = std::exchange(handlers, std::move(list));
            return EventSubscription{id};
        }

        bool Remove(const EventSubscription& subscription) {
            if (!subscription) {
                return false;
            }
            std::shared_ptr<const List> old;
            std::lock_guard lock(mutex);
            if (!handlers) {
                return false;
            }
            auto list = std::make_shared<List>();
            list->reserve(handlers->size());
            bool found = false;
            for (const auto& entry : *handlers) {
                if (entry.id == subscription.id) {
                    found = true;
                } else {
                    list->push_back(entry);
                }
            }
            if (!found) {
                return false;
            }
            old = std::exchange(handlers, list->empty() ? nullptr : std::move(list));
            return true;
        }
    };

    std::shared_ptr<State> _state;
};

}  // namespace quendle::engine::events

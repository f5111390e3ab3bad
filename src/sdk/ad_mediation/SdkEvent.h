#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

namespace quendle::sdk::ad_mediation {

/// One callback of the mediation SDK's callback registry: any number of handlers, called in
/// subscription order on the thread that raises it, which may be any thread.
///
/// Subscribe, Unsubscribe and Raise are safe from any thread at any time. A raise works on the
/// handler list as it was when it began, so a handler may still be called once by a raise that
/// had already started when Unsubscribe returned: a handler must therefore own (or share) what
/// it touches, never borrow from an object that may be gone. An exception thrown by a handler
/// propagates to the raiser and the later handlers are not called.
template <class... Args>
class SdkEvent {
public:
    using Handler = std::function<void(Args...)>;
    using Token = std::uint64_t;

    SdkEvent() = default;
    SdkEvent(const SdkEvent&) = delete;
    SdkEvent& operator=(const SdkEvent&) = delete;

    /// Adds a handler at the end and returns the token that removes it. Throws
    /// std::invalid_argument for an empty handler.
    Token Subscribe(Handler handler) {
        if (!handler) {
            throw std::invalid_argument("SdkEvent::Subscribe: empty handler");
        }
        std::shared_ptr<const List> old;  // released outside the lock
        std::lock_guard lock(_mutex);
        auto list = _handlers ? std::make_shared<List>(*_handlers) : std::make_shared<List>();
        const Token token = _nextToken++;
        list->push_back(Entry{token, std::move(handler)});
        old = std::exchange(_handlers, std::move(list));
        return token;
    }

    /// Removes the handler of `token`; false when it is not subscribed.
    bool Unsubscribe(Token token) {
        std::shared_ptr<const List> old;
        std::lock_guard lock(_mutex);
        if (!_handlers) {
            return false;
        }
        auto list = std::make_shared<List>();
        bool found = false;
        for (const Entry& entry : *_handlers) {
            if (entry.token == token) {
                found = true;
            } else {
                list->push_back(entry);
            }
        }
        if (found) {
            old = std::exchange(_handlers, list->empty() ? nullptr : std::move(list));
        }
        return found;
    }

    /// Calls every handler with `args`; nothing happens without handlers.
    void Raise(Args... args) const {
        std::shared_ptr<const List> handlers;
        {
            std::lock_guard lock(_mutex);
            handlers = _handlers;
        }
        if (!handlers) {
            return;
        }
        for (const Entry& entry : *handlers) {
            entry.handler(args...);
        }
    }

    bool HasSubscribers() const {
        std::lock_guard lock(_mutex);
        return _handlers && !_handlers->empty();
    }

private:
    struct Entry {
        Token token;
        Handler handler;
    };
    using List = std::vector<Entry>;

    mutable std::mutex _mutex;
    std::shared_ptr<const List> _handlers;
    Token _nextToken = 1;
};

}  // namespace quendle::sdk::ad_mediation

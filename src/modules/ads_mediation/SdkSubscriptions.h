#pragma once

#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "modules/ads_service/MainThreadHandOff.h"
#include "sdk/ad_mediation/SdkEvent.h"

namespace quendle::modules::ads_mediation {

/// The handlers one object has subscribed to the mediation SDK's callbacks, removed together by
/// Clear (or the destructor). The SDK's callback registry must outlive this object. Main thread.
class SdkSubscriptions {
public:
    SdkSubscriptions() = default;
    ~SdkSubscriptions() { Clear(); }

    SdkSubscriptions(const SdkSubscriptions&) = delete;
    SdkSubscriptions& operator=(const SdkSubscriptions&) = delete;

    template <class... Args, class Handler>
    void Add(sdk::ad_mediation::SdkEvent<Args...>& event, Handler&& handler) {
        const auto token = event.Subscribe(std::forward<Handler>(handler));
        _unsubscribers.push_back([&event, token] { event.Unsubscribe(token); });
    }

    /// Subscribes `handler` to run on the main thread through `onMain`, with copies of the
    /// callback's arguments: the SDK may raise it on a thread of its own, and the handler's
    /// work is main-thread only. Not for callbacks that pass a pointer (what it points at is the
    /// SDK's only during the call).
    template <class... Args, class Handler>
    void AddOnMain(sdk::ad_mediation::SdkEvent<Args...>& event,
                   ads_service::MainThreadHandOff::Dispatcher onMain, Handler handler) {
        static_assert((!std::is_pointer_v<std::decay_t<Args>> && ...),
                      "a pointer argument cannot be copied to the main thread");
        Add(event, [onMain = std::move(onMain), handler = std::move(handler)](Args... args) {
            onMain([handler, ... copies = std::decay_t<Args>(args)] { handler(copies...); });
        });
    }

    void Clear() {
        for (auto& unsubscribe : _unsubscribers) {
            unsubscribe();
        }
        _unsubscribers.clear();
    }

    bool Empty() const noexcept { return _unsubscribers.empty(); }

private:
    std::vector<std::function<void()>> _unsubscribers;
};

}  // namespace quendle::modules::ads_mediation

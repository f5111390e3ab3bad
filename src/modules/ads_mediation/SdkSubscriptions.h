#pragma once

#include <functional>
#include <utility>
#include <vector>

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

#pragma once

#include <memory>
#include <vector>

#include "engine/async/CancellationSource.h"
#include "engine/container/IDisposable.h"
#include "engine/events/ScopedSubscription.h"
#include "utils/application_events/IApplicationEventsListenerCollector.h"
#include "utils/application_events/IObjectEventsListener.h"

namespace quendle::utils::application_events {

/// Turns the platform's pause and focus notifications into ordered, awaited calls on the
/// registered listeners.
///
/// Each notification starts one dispatch that nobody awaits: the high listeners one after the
/// other in the order they were added, then the normal ones, then the low ones, each call
/// completing before the next starts. The dispatch works on the lists as they were when the
/// notification came, so listeners added or removed meanwhile count from the next one. A
/// failure inside a listener ends that dispatch (later listeners are not called for that
/// notification) and goes to the unobserved-failure report; the next notification is
/// dispatched as usual. Main thread only.
class ApplicationEventsInvoker final : public IApplicationEventsListenerCollector,
                                       public engine::container::IDisposable {
public:
    explicit ApplicationEventsInvoker(std::shared_ptr<IObjectEventsListener> objectEventsListener);
    ~ApplicationEventsInvoker() override;

    ApplicationEventsInvoker(const ApplicationEventsInvoker&) = delete;
    ApplicationEventsInvoker& operator=(const ApplicationEventsInvoker&) = delete;

    void AddListener(std::shared_ptr<IApplicationEventsListener> listener,
                     ListenerPriorityLevel priority) override;
    void RemoveListener(const std::shared_ptr<IApplicationEventsListener>& listener) override;

    /// Cancels the token given to every dispatch (those in flight see it cancelled) and stops
    /// listening to the platform's notifications. Idempotent.
    void Dispose() override;

private:
    using Listeners = std::vector<std::shared_ptr<IApplicationEventsListener>>;

    void OnApplicationPause(bool isPause);
    void OnApplicationFocus(bool isFocus);
    std::vector<Listeners> Snapshot() const;

    std::shared_ptr<IObjectEventsListener> _objectEventsListener;
    engine::async::CancellationSource _cancellationTokenSource;
    Listeners _highPriorityListeners;
    Listeners _normalPriorityListeners;
    Listeners _lowPriorityListeners;
    // Scoped: unsubscribing stays safe if the listener component is already gone.
    engine::events::ScopedSubscription _pauseSubscription;
    engine::events::ScopedSubscription _focusSubscription;
    bool _disposed = false;
};

}  // namespace quendle::utils::application_events

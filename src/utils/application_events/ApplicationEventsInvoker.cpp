/*
 * Fans each pause or focus event out to listeners in three priority lists. A handler copies the
 * lists with Snapshot, takes a token from the shared cancellation source and starts Dispatch,
 * which uses no member of the invoker from then on. Separate notifications are not queued behind
 * each other, so a focus dispatch can start while a pause dispatch still awaits a listener.
 */
#include "utils/application_events/ApplicationEventsInvoker.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/async/Forget.h"

namespace quendle::utils::application_events {

namespace {

using engine::async::CancellationToken;
using engine::async::Task;

enum class Notification { Pause, Focus };

// Owns its copy of the lists, so the invoker may go away while a listener is still awaited.
Task<void> Dispatch(std::vector<std::vector<std::shared_ptr<IApplicationEventsListener>>> lists,
                    Notification notification, bool flag, CancellationToken token) {
    // With A and B high, no normal and C low, the calls run A, B, C. The token is only passed on,
    // not checked here, so after Dispose the remaining listeners are still called, with a
    // cancelled token.
    for (const auto& list : lists) {
        for (const auto& listener : list) {
            if (notification == Notification::Pause) {
                co_await listener->OnPause(flag, token);
            } else {
                co_await listener->OnFocus(flag, token);
            }
        }
    }
}

}  // namespace

ApplicationEventsInvoker::ApplicationEventsInvoker(
    std::shared_ptr<IObjectEventsListener> objectEventsListener)
    : _objectEventsListener(std::move(objectEventsListener)) {
    if (!_objectEventsListener) {
        throw std::invalid_argument("ApplicationEventsInvoker: no IObjectEventsListener given");
    }
    // The handlers capture `this`, which is why Dispose has to drop both subscriptions before the
    // invoker goes away.
    _pauseSubscription = _objectEventsListener->ApplicationPause().SubscribeScoped(
        [this](bool isPause) { OnApplicationPause(isPause); });
    _focusSubscription = _objectEventsListener->ApplicationFocus().SubscribeScoped(
        [this](bool isFocus) { OnApplicationFocus(isFocus); });
}

ApplicationEventsInvoker::~ApplicationEventsInvoker() {
    Dispose();
}

// The listener must not be null: it is stored unchecked and dereferenced by the next dispatch.
void ApplicationEventsInvoker::AddListener(std::shared_ptr<IApplicationEventsListener> listener,
                                           ListenerPriorityLevel priority) {
    switch (priority) {
        case ListenerPriorityLevel::High:
            _highPriorityListeners.push_back(std::move(listener));
            break;
        case ListenerPriorityLevel::Normal:
            _normalPriorityListeners.push_back(std::move(listener));
            break;
        case ListenerPriorityLevel::Low:
            _lowPriorityListeners.push_back(std::move(listener));
            break;
    }
}

void ApplicationEventsInvoker::RemoveListener(
    const std::shared_ptr<IApplicationEventsListener>& listener) {
    // One call undoes one addition: a listener added as high and as low loses its high entry first
    // and needs a second call to lose the low one.
    for (Listeners* list :
         {&_highPriorityListeners, &_normalPriorityListeners, &_lowPriorityListeners}) {
        const auto found = std::find(list->begin(), list->end(), listener);
        if (found != list->end()) {
            list->erase(found);
            return;
        }
    }
}

void ApplicationEventsInvoker::Dispose() {
    if (_disposed) {
        return;
    }
    // Set before cancelling, so a Dispose call reached from a cancellation callback returns at
    // once.
    _disposed = true;
    _cancellationTokenSource.Cancel();
    _cancellationTokenSource.Dispose();
    // Once these are dropped, no later notification asks the disposed source for a token.
    _pauseSubscription.Reset();
    _focusSubscription.Reset();
}

std::vector<ApplicationEventsInvoker::Listeners> ApplicationEventsInvoker::Snapshot() const {
    // The outer order is the calling order. The copied shared pointers keep listeners alive until
    // the dispatch ends, even if they are removed meanwhile.
    return {_highPriorityListeners, _normalPriorityListeners, _lowPriorityListeners};
}

void ApplicationEventsInvoker::OnApplicationPause(bool isPause) {
    engine::async::Forget(
        Dispatch(Snapshot(), Notification::Pause, isPause, _cancellationTokenSource.Token()),
        "ApplicationEventsInvoker: pause dispatch");
}

void ApplicationEventsInvoker::OnApplicationFocus(bool isFocus) {
    engine::async::Forget(
        Dispatch(Snapshot(), Notification::Focus, isFocus, _cancellationTokenSource.Token()),
        "ApplicationEventsInvoker: focus dispatch");
}

}  // namespace quendle::utils::application_events

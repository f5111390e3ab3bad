#pragma once

#include <memory>

#include "utils/application_events/IApplicationEventsListener.h"
#include "utils/application_events/ListenerPriorityLevel.h"

namespace quendle::utils::application_events {

/// Where listeners of the application's pause and focus changes register. Main thread.
class IApplicationEventsListenerCollector {
public:
    virtual ~IApplicationEventsListenerCollector() = default;

    /// Appends `listener` to the list of `priority`; a level outside the three is ignored. The
    /// same listener may be added more than once and is then called once per addition.
    virtual void AddListener(std::shared_ptr<IApplicationEventsListener> listener,
                             ListenerPriorityLevel priority) = 0;
    /// Removes the first occurrence of `listener` from the first list holding it, searching
    /// high, then normal, then low. Not found: nothing happens.
    virtual void RemoveListener(const std::shared_ptr<IApplicationEventsListener>& listener) = 0;
};

}  // namespace quendle::utils::application_events

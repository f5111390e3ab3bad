/*
 * Connects a privately owned SessionTracker to the application's events and starts it; the service
 * holds no count of its own.
 */
#include "utils/session_tracker/SessionService.h"

#include <stdexcept>
#include <utility>

namespace quendle::utils::session_tracker {

SessionService::SessionService(
    std::shared_ptr<application_events::IApplicationEventsListenerCollector>
        eventsListenerCollector,
    std::shared_ptr<engine::prefs::IPreferenceStore> preferences)
    : _eventsListenerCollector(std::move(eventsListenerCollector)),
      _sessionTracker(std::make_shared<SessionTracker>(std::move(preferences))) {
    // Checked after the tracker is built, so a missing preference store is reported first, by the
    // tracker's constructor.
    if (!_eventsListenerCollector) {
        throw std::invalid_argument("SessionService: no IApplicationEventsListenerCollector given");
    }
}

void SessionService::Initialize() {
    // Calling this twice would register the tracker again and reload the stored count.
    _eventsListenerCollector->AddListener(_sessionTracker,
                                          application_events::ListenerPriorityLevel::High);
    _sessionTracker->Initialize();
}

}  // namespace quendle::utils::session_tracker

#pragma once

#include <memory>

#include "engine/prefs/IPreferenceStore.h"
#include "utils/application_events/IApplicationEventsListenerCollector.h"
#include "utils/session_tracker/ISessionService.h"
#include "utils/session_tracker/SessionTracker.h"

namespace quendle::utils::session_tracker {

/// The session counter of the application: a SessionTracker of its own, registered with high
/// priority so that it has renewed the session before any other listener of a return from the
/// background runs.
class SessionService final : public ISessionService {
public:
    SessionService(std::shared_ptr<application_events::IApplicationEventsListenerCollector>
                       eventsListenerCollector,
                   std::shared_ptr<engine::prefs::IPreferenceStore> preferences);

    int SessionNumber() const override { return _sessionTracker->SessionCount(); }
    std::chrono::system_clock::time_point SessionStartTime() const override {
        return _sessionTracker->SessionStartTime();
    }
    void Initialize() override;

private:
    std::shared_ptr<application_events::IApplicationEventsListenerCollector>
        _eventsListenerCollector;
    std::shared_ptr<SessionTracker> _sessionTracker;
};

}  // namespace quendle::utils::session_tracker

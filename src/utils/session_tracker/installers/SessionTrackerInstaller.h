/*
 * Binds the session service's interface to its implementation in a dependency container.
 */
#pragma once

#include "engine/container/DiContainer.h"
#include "engine/container/IInstaller.h"
#include "utils/session_tracker/SessionService.h"

namespace quendle::utils::session_tracker::installers {

/// `ISessionService` -> `SessionService`, one instance. Needs
/// IApplicationEventsListenerCollector and engine::prefs::IPreferenceStore.
class SessionTrackerInstaller final : public engine::container::IInstaller {
public:
    void InstallBindings(engine::container::DiContainer& container) override {
        // A single instance matters: each SessionService owns its own tracker, so a second one
        // would keep a separate count.
        container.Bind<ISessionService>().To<SessionService>().AsSingle();
    }
};

}  // namespace quendle::utils::session_tracker::installers

#pragma once

#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "engine/container/IDisposable.h"
#include "settings/SettingsPayload.h"
#include "settings/SettingsResult.h"

namespace quendle::settings {

/// The settings area, made per use by a factory: `Initialize` prepares it (and must complete
/// before `Open`), `Open` shows it and completes with how the player left it, `Dispose` releases
/// everything it made. Main thread only.
class ISettingsController : public engine::container::IDisposable {
public:
    virtual engine::async::Task<void> Initialize(
        SettingsPayload payload, engine::async::CancellationToken cancellationToken) = 0;
    virtual engine::async::Task<SettingsResult> Open(
        engine::async::CancellationToken cancellationToken) = 0;
};

}  // namespace quendle::settings

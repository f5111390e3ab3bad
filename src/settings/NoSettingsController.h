#pragma once

#include "settings/ISettingsController.h"

namespace quendle::settings {

/// Stand-in until the settings area is built: there is nothing to prepare or show, so
/// `Initialize` completes at once and `Open` completes at once as closed (`SettingsResult::None`).
class NoSettingsController final : public ISettingsController {
public:
    engine::async::Task<void> Initialize(SettingsPayload,
                                         engine::async::CancellationToken) override {
        return engine::async::Task<void>::CompletedTask();
    }
    engine::async::Task<SettingsResult> Open(engine::async::CancellationToken) override {
        return engine::async::Task<SettingsResult>::FromResult(SettingsResult::None);
    }
    void Dispose() override {}
};

}  // namespace quendle::settings

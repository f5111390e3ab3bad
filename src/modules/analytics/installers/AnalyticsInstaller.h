#pragma once

#include "engine/container/DiContainer.h"
#include "engine/container/IInstaller.h"
#include "modules/analytics/LevelAnalytics.h"
#include "modules/analytics/LoginAnalytics.h"

namespace quendle::modules::analytics::installers {

/// The game's event builders, `LevelAnalytics` and `LoginAnalytics`, each one instance as
/// itself. Needs IAnalyticsService.
class AnalyticsInstaller final : public engine::container::IInstaller {
public:
    void InstallBindings(engine::container::DiContainer& container) override {
        container.Bind<LevelAnalytics>().AsSingle();
        container.Bind<LoginAnalytics>().AsSingle();
    }
};

}  // namespace quendle::modules::analytics::installers

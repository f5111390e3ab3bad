#pragma once

#include "engine/container/DiContainer.h"
#include "engine/container/ModuleInstaller.h"
#include "modules/analytics/AnalyticsService.h"

namespace quendle::modules::analytics::installers {

/// `AnalyticsService` as one instance under IAnalyticsService and IAdsAnalyticsTracker, fanning
/// out to every IAnalyticsElement registered. Needs the logger contract.
class AnalyticsServiceInstaller final : public engine::container::ModuleInstaller {
public:
    bool IsInstallOnProjectContext() const override { return true; }
    int Order() const override { return 1; }

    void InstallBindings(engine::container::DiContainer& container) override {
        container.Bind<AnalyticsService>().As<IAnalyticsService, IAdsAnalyticsTracker>().AsSingle();
    }
};

}  // namespace quendle::modules::analytics::installers

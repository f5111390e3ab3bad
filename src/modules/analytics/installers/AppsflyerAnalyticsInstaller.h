#pragma once

#include "engine/container/DiContainer.h"
#include "engine/container/ModuleInstaller.h"
#include "modules/analytics/AppsflyerAnalyticsElement.h"

namespace quendle::modules::analytics::installers {

/// The attribution sink, one instance under IAnalyticsElement. Needs the logger contract and
/// sdk::attribution::IAttributionSdk.
class AppsflyerAnalyticsInstaller final : public engine::container::ModuleInstaller {
public:
    bool IsInstallOnProjectContext() const override { return true; }
    int Order() const override { return 1; }

    void InstallBindings(engine::container::DiContainer& container) override {
        container.Bind<AppsflyerAnalyticsElement>().As<IAnalyticsElement>().AsSingle();
    }
};

}  // namespace quendle::modules::analytics::installers

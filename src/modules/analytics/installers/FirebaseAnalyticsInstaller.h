#pragma once

#include "engine/container/DiContainer.h"
#include "engine/container/ModuleInstaller.h"
#include "modules/analytics/FirebaseAnalyticsElement.h"

namespace quendle::modules::analytics::installers {

/// The analytics sink, one instance under IAnalyticsElement. Needs the logger contract and
/// sdk::analytics::IAnalyticsSdk.
class FirebaseAnalyticsInstaller final : public engine::container::ModuleInstaller {
public:
    bool IsInstallOnProjectContext() const override { return true; }
    int Order() const override { return 1; }

    void InstallBindings(engine::container::DiContainer& container) override {
        container.Bind<FirebaseAnalyticsElement>().As<IAnalyticsElement>().AsSingle();
    }
};

}  // namespace quendle::modules::analytics::installers

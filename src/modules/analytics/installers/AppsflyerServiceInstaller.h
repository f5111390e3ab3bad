#pragma once

#include <memory>
#include <string_view>

#include "engine/container/DiContainer.h"
#include "engine/container/ModuleInstaller.h"
#include "modules/analytics/AppsflyerModuleSettings.h"
#include "modules/analytics/AppsflyerService.h"

namespace quendle::modules::analytics::installers {

/// The attribution start-up: its settings (the configuration asset "AppsflyerModuleSettings")
/// as an instance, and `AppsflyerService` as one instance under IAppsflyerService. Needs
/// sdk::attribution::IAttributionSdk, engine::device::IDeviceInfo and the live
/// engine::scene::Scene registered.
class AppsflyerServiceInstaller final : public engine::container::ModuleInstaller {
public:
    explicit AppsflyerServiceInstaller(AppsflyerModuleSettings settings)
        : _settings(std::make_shared<AppsflyerModuleSettings>(std::move(settings))) {}

    /// Reads the settings asset's text (field JSON). A text that does not read is a
    /// configuration fault: std::invalid_argument with the reason.
    static AppsflyerServiceInstaller FromSettingsJson(std::string_view text);

    bool IsInstallOnProjectContext() const override { return true; }
    int Order() const override { return 0; }

    void InstallBindings(engine::container::DiContainer& container) override {
        container.Bind<AppsflyerModuleSettings>().FromInstance(_settings);
        container.Bind<AppsflyerService>().As<IAppsflyerService>().AsSingle();
    }

    const AppsflyerModuleSettings& Settings() const noexcept { return *_settings; }

private:
    std::shared_ptr<AppsflyerModuleSettings> _settings;
};

}  // namespace quendle::modules::analytics::installers

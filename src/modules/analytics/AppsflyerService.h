#pragma once

#include <memory>

#include "engine/device/IDeviceInfo.h"
#include "engine/scene/Scene.h"
#include "modules/analytics/AppsflyerModuleSettings.h"
#include "modules/analytics/IAppsflyerService.h"
#include "sdk/attribution/IAttributionSdk.h"

namespace quendle::modules::analytics {

class AppsflyerListener;

/// Starts the attribution SDK with the settings' key and application id for the running
/// platform (IDeviceInfo::PlatformName). A platform without an entry passes absent key and id
/// to the SDK. Needs the live scene, where the listener's object is made. Main thread.
class AppsflyerService final : public IAppsflyerService {
public:
    AppsflyerService(std::shared_ptr<AppsflyerModuleSettings> settings,
                     std::shared_ptr<sdk::attribution::IAttributionSdk> sdk,
                     std::shared_ptr<engine::device::IDeviceInfo> deviceInfo,
                     std::shared_ptr<engine::scene::Scene> scene);

    /// 1. a new screen object "AppsflyerListener" with the listener component (which marks it
    /// to survive scene changes); 2. the key and id of the running platform; 3. the SDK's Init
    /// with them and the listener, then Start.
    void Init() override;

    /// Switches the SDK's debug mode on when the settings' `IsDebugging` is; Init does not call
    /// it.
    void EnableDebugging();

    /// The listener made by Init, or null before.
    AppsflyerListener* Listener() const noexcept { return _listener; }

private:
    std::shared_ptr<AppsflyerModuleSettings> _settings;
    std::shared_ptr<sdk::attribution::IAttributionSdk> _sdk;
    std::shared_ptr<engine::device::IDeviceInfo> _deviceInfo;
    std::shared_ptr<engine::scene::Scene> _scene;
    AppsflyerListener* _listener = nullptr;  // owned by its screen object
};

}  // namespace quendle::modules::analytics

/*
 * Brings the attribution SDK up in a fixed order: the listener component first, then the
 * credentials for the running platform, then the SDK's Init and Start. Debug mode is a separate
 * call that reads the same settings.
 */
#include "modules/analytics/AppsflyerService.h"

#include <stdexcept>
#include <utility>

#include "modules/analytics/AppsflyerListener.h"

namespace quendle::modules::analytics {

AppsflyerService::AppsflyerService(std::shared_ptr<AppsflyerModuleSettings> settings,
                                   std::shared_ptr<sdk::attribution::IAttributionSdk> sdk,
                                   std::shared_ptr<engine::device::IDeviceInfo> deviceInfo,
                                   std::shared_ptr<engine::scene::Scene> scene)
    : _settings(std::move(settings)),
      _sdk(std::move(sdk)),
      _deviceInfo(std::move(deviceInfo)),
      _scene(std::move(scene)) {
    if (!_settings || !_sdk || !_deviceInfo || !_scene) {
        throw std::invalid_argument(
            "AppsflyerService: settings, attribution SDK, device info and scene are required");
    }
}

void AppsflyerService::Init() {
    engine::scene::Node& node = _scene->CreateRoot("AppsflyerListener");
    // The scene node owns the component and _listener only observes it. It has to exist before the
    // SDK's Init, which receives the pointer.
    _listener = &node.AddComponent<AppsflyerListener>(_sdk);
    const std::string platform = _deviceInfo->PlatformName();
    // Both lookups take the first entry matching the same platform name, so key and id come from
    // one entry or are both absent.
    const auto key = _settings->GetKey(platform);
    const auto id = _settings->GetId(platform);
    _sdk->Init(key, id, _listener);
    _sdk->Start();
}

void AppsflyerService::EnableDebugging() {
    // This only ever switches debugging on; a false setting leaves the SDK's current mode
    // untouched.
    if (_settings->IsDebugging()) {
        _sdk->SetIsDebug(true);
    }
}

}  // namespace quendle::modules::analytics

#include "sdk/installers/DesktopSdkInstaller.h"

#include <memory>

#include "engine/device/IDeviceInfo.h"
#include "sdk/analytics/DesktopAnalyticsSdk.h"
#include "sdk/attribution/DesktopAttributionSdk.h"
#include "sdk/consent/DesktopConsentSdk.h"
#include "sdk/consent/DesktopConsentSettings.h"

namespace quendle::sdk::installers {

using engine::container::InjectContext;
using engine::device::IDeviceInfo;

void DesktopSdkInstaller::InstallBindings(engine::container::DiContainer& container) {
    container.Bind<attribution::IAttributionSdk>()
        .FromMethod([](const InjectContext& request) {
            const auto device = request.Container().Resolve<IDeviceInfo>();
            return std::make_shared<attribution::DesktopAttributionSdk>(
                device->PersistentDataPath());
        })
        .AsSingle();
    container.Bind<analytics::IAnalyticsSdk>()
        .FromMethod([](const InjectContext& request) {
            const auto device = request.Container().Resolve<IDeviceInfo>();
            return std::make_shared<analytics::DesktopAnalyticsSdk>(device->PersistentDataPath());
        })
        .AsSingle();
    const auto consentSettings = consent::DesktopConsentSettings::FromJson(
        _settings.Section(consent::DesktopConsentSettings::SectionName));
    container.Bind<consent::IConsentSdk>()
        .FromMethod([consentSettings](const InjectContext& request) {
            const auto device = request.Container().Resolve<IDeviceInfo>();
            auto presenter = request.Container().Resolve<consent::IConsentFormPresenter>();
            return std::make_shared<consent::DesktopConsentSdk>(
                consentSettings, device->PersistentDataPath(), std::move(presenter));
        })
        .AsSingle();
}

}  // namespace quendle::sdk::installers

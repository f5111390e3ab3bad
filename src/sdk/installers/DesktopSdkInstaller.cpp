#include "sdk/installers/DesktopSdkInstaller.h"

#include <memory>

#include "engine/device/IDeviceInfo.h"
#include "sdk/analytics/DesktopAnalyticsSdk.h"
#include "sdk/attribution/DesktopAttributionSdk.h"
#include "sdk/consent/DesktopConsentSdk.h"
#include "sdk/consent/DesktopConsentSettings.h"
#include "sdk/firebase/DesktopFirebaseSdk.h"
#include "sdk/firebase/DesktopFirebaseSettings.h"
#include "sdk/social/DesktopSocialSdk.h"
#include "sdk/social/DesktopSocialSettings.h"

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
    const auto socialSettings = social::DesktopSocialSettings::FromJson(
        _settings.Section(social::DesktopSocialSettings::SectionName));
    container.Bind<social::ISocialSdk>()
        .FromMethod([socialSettings](const InjectContext& request) {
            const auto device = request.Container().Resolve<IDeviceInfo>();
            return std::make_shared<social::DesktopSocialSdk>(socialSettings,
                                                              device->PersistentDataPath());
        })
        .AsSingle();
    const auto firebaseSettings = firebase::DesktopFirebaseSettings::FromJson(
        _settings.Section(firebase::DesktopFirebaseSettings::SectionName));
    container.Bind<firebase::IFirebaseSdk>()
        .FromMethod([firebaseSettings](const InjectContext& request) {
            const auto device = request.Container().Resolve<IDeviceInfo>();
            return std::make_shared<firebase::DesktopFirebaseSdk>(firebaseSettings,
                                                                  device->PersistentDataPath());
        })
        .AsSingle();
}

}  // namespace quendle::sdk::installers

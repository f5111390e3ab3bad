/*
 * Registers the desktop simulators with the container in two phases. Settings sections are parsed
 * straight away in InstallBindings, so a faulty one stops the install, while the FromMethod
 * lambdas build their SDK when the container calls them and take the data folder from the device
 * resolved at that moment. Parsed settings are captured by value because the lambdas outlive the
 * locals they come from. The tracking-transparency module is the exception: it is built during the
 * install itself.
 */
#include "sdk/installers/DesktopSdkInstaller.h"

#include <memory>

#include "engine/device/IDeviceInfo.h"
#include "sdk/ad_mediation/DesktopAdMediationSdk.h"
#include "sdk/ad_mediation/DesktopAdMediationSettings.h"
#include "sdk/advertising_id/DesktopAdvertisingIdSdk.h"
#include "sdk/advertising_id/DesktopAdvertisingIdSettings.h"
#include "sdk/analytics/DesktopAnalyticsSdk.h"
#include "sdk/attribution/DesktopAttributionSdk.h"
#include "sdk/consent/DesktopConsentSdk.h"
#include "sdk/consent/DesktopConsentSettings.h"
#include "sdk/firebase/DesktopFirebaseSdk.h"
#include "sdk/firebase/DesktopFirebaseSettings.h"
#include "sdk/social/DesktopSocialSdk.h"
#include "sdk/social/DesktopSocialSettings.h"
#include "sdk/tracking_transparency/DesktopTrackingTransparencySdk.h"

namespace quendle::sdk::installers {

using engine::container::InjectContext;
using engine::device::IDeviceInfo;

// A section that throws ends the method part way and leaves the bindings above it in place. With a
// bad "firebase" section, for example, attribution, analytics, consent and social are already
// bound, while Firebase and the bindings after it are not.
void DesktopSdkInstaller::InstallBindings(engine::container::DiContainer& container) {
    container.Bind<attribution::IAttributionSdk>()
        .FromMethod([](const InjectContext& request) {
            // The device is looked up inside the lambda, so installing these bindings does not
            // itself need the device or its data path.
            const auto device = request.Container().Resolve<IDeviceInfo>();
            return std::make_shared<attribution::DesktopAttributionSdk>(
                device->PersistentDataPath());
        })
        .AsSingle();
    // Like attribution, analytics has no settings section, so neither can raise a configuration
    // fault here.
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
            // The presenter is also resolved only when the SDK is built, then moved into it, so
            // the lambda keeps no share of its own.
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
    // Parsed outside the lambda on purpose: inside it, a wrong status or a negative delay would
    // surface only when the SDK is first built, far from the install.
    const auto firebaseSettings = firebase::DesktopFirebaseSettings::FromJson(
        _settings.Section(firebase::DesktopFirebaseSettings::SectionName));
    container.Bind<firebase::IFirebaseSdk>()
        .FromMethod([firebaseSettings](const InjectContext& request) {
            const auto device = request.Container().Resolve<IDeviceInfo>();
            return std::make_shared<firebase::DesktopFirebaseSdk>(firebaseSettings,
                                                                  device->PersistentDataPath());
        })
        .AsSingle();
    const auto advertisingIdSettings = advertising_id::DesktopAdvertisingIdSettings::FromJson(
        _settings.Section(advertising_id::DesktopAdvertisingIdSettings::SectionName));
    container.Bind<advertising_id::IAdvertisingIdSdk>()
        .FromMethod([advertisingIdSettings](const InjectContext& request) {
            const auto device = request.Container().Resolve<IDeviceInfo>();
            return std::make_shared<advertising_id::DesktopAdvertisingIdSdk>(
                advertisingIdSettings, device->PersistentDataPath());
        })
        .AsSingle();
    // Needs no data folder, so it can be made here without the device. Its constructor reads the
    // section and throws on a wrong member, which keeps that fault at install time like the
    // others.
    container.Bind<tracking_transparency::ITrackingTransparencySdk>().FromInstance(
        std::make_shared<tracking_transparency::DesktopTrackingTransparencySdk>(
            _settings.Section(tracking_transparency::DesktopTrackingTransparencySdk::SectionName)));
    const auto adMediationSettings = ad_mediation::DesktopAdMediationSettings::FromJson(
        _settings.Section(ad_mediation::DesktopAdMediationSettings::SectionName));
    container.Bind<ad_mediation::IAdMediationSdk>()
        .FromMethod([adMediationSettings](const InjectContext& request) {
            const auto device = request.Container().Resolve<IDeviceInfo>();
            auto presenter = request.Container().Resolve<ad_mediation::IAdPresenter>();
            // The device outlives the SDK (both single, the device registered first).
            std::weak_ptr<IDeviceInfo> weakDevice = device;
            return std::make_shared<ad_mediation::DesktopAdMediationSdk>(
                adMediationSettings, device->PersistentDataPath(), std::move(presenter),
                [weakDevice] {
                    // The SDK calls this for each reachability question, so it sees the current
                    // state and not the one at construction. Anything but NotReachable counts as
                    // online, and so does a device that is already gone.
                    const auto current = weakDevice.lock();
                    return current == nullptr ||
                           current->GetInternetReachability() !=
                               engine::device::InternetReachability::NotReachable;
                });
        })
        .AsSingle();
}

}  // namespace quendle::sdk::installers

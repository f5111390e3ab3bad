#pragma once

#include "engine/container/DiContainer.h"
#include "engine/container/IInstaller.h"
#include "sdk/desktop/DesktopSdkSettings.h"

namespace quendle::sdk::installers {

/// The desktop simulators behind the SDK interfaces, one instance each, keeping their files in
/// the data folder (engine::device::IDeviceInfo::PersistentDataPath):
/// IAttributionSdk -> DesktopAttributionSdk, IAnalyticsSdk -> DesktopAnalyticsSdk,
/// IConsentSdk -> DesktopConsentSdk with the "consent" section of the desktop SDK settings and
/// the registered consent::IConsentFormPresenter (the dialog in the game window, headless too),
/// ISocialSdk -> DesktopSocialSdk and IFirebaseSdk ->
/// DesktopFirebaseSdk with the "social" and "firebase" sections, IAdvertisingIdSdk ->
/// DesktopAdvertisingIdSdk with the "advertisingId" section, ITrackingTransparencySdk ->
/// DesktopTrackingTransparencySdk with the "trackingTransparency" section and IAdMediationSdk ->
/// DesktopAdMediationSdk with the "adMediation" section, the registered
/// ad_mediation::IAdPresenter (the test ads in the game window, or ads that close themselves in
/// headless runs) and the device's internet reachability. A wrong section is a configuration
/// fault at install.
class DesktopSdkInstaller final : public engine::container::IInstaller {
public:
    explicit DesktopSdkInstaller(desktop::DesktopSdkSettings settings)
        : _settings(std::move(settings)) {}

    void InstallBindings(engine::container::DiContainer& container) override;

private:
    desktop::DesktopSdkSettings _settings;
};

}  // namespace quendle::sdk::installers

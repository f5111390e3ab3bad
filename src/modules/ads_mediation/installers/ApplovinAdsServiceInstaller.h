#pragma once

#include <memory>
#include <string_view>

#include "engine/container/DiContainer.h"
#include "engine/container/IInstaller.h"
#include "modules/ads_mediation/ApplovinAdElementSettings.h"
#include "modules/ads_mediation/ApplovinAdsService.h"
#include "modules/ads_mediation/ApplovinBannerAdSettings.h"
#include "modules/ads_service/AdsSettings.h"

namespace quendle::modules::ads_mediation::installers {

/// The advertising module on the mediation SDK, from its settings asset
/// ("ApplovinAdsServiceInstaller": the five records below as members of those names). Binds,
/// in this order: IAdsLogger -> AdsLogger (a new one per consumer); the AdsSettings; an
/// ApplovinAdElementSettingsProvider of the three element records; the SDK key record;
/// AdsSessionTracker and AdsEventsSystem under their interfaces and themselves;
/// DependedNetworkProvider, AdsAdditionalInfoCommand, ApplovinMarketingEventsSystem,
/// ApplovinAdsService, ApplovinInterstitial, ApplovinRewarded and ApplovinBanner under their
/// interfaces; AdsInitializingService as itself; all single.
///
/// Needs from other installers: the logger contract, analytics::IAnalyticsService and
/// analytics::IAdsAnalyticsTracker, consent::IConsentService,
/// modules::ads_service::IAdsEventsProvider, utils::session_tracker::ISessionService,
/// utils::application_events::IApplicationEventsListenerCollector,
/// engine::device::IDeviceInfo, sdk::ad_mediation::IAdMediationSdk and
/// sdk::attribution::IAttributionSdk.
class ApplovinAdsServiceInstaller final : public engine::container::IInstaller {
public:
    /// The asset key of the settings asset.
    static constexpr std::string_view AssetKey = "ApplovinAdsServiceInstaller";

    ApplovinAdsServiceInstaller();

    /// Reads the settings asset's text (field JSON; members left out keep their defaults). A
    /// text that does not read is a configuration fault: std::invalid_argument with the reason.
    static ApplovinAdsServiceInstaller FromSettingsJson(std::string_view text);

    void InstallBindings(engine::container::DiContainer& container) override;

    std::shared_ptr<ads_service::AdsSettings> adsSettings;
    std::shared_ptr<ApplovinAdsService::Settings> settings;
    std::shared_ptr<ApplovinAdElementSettings> interstitialSettings;
    std::shared_ptr<ApplovinAdElementSettings> rewardedSettings;
    std::shared_ptr<ApplovinBannerAdSettings> bannerSettings;
};

}  // namespace quendle::modules::ads_mediation::installers

#pragma once

#include <boost/describe/class.hpp>
#include <memory>
#include <string>
#include <vector>

#include "modules/ads_mediation/SdkSubscriptions.h"
#include "modules/ads_service/BaseAdsService.h"
#include "modules/ads_service/BaseAdsSettings.h"
#include "modules/ads_service/MainThreadHandOff.h"
#include "modules/consent/IConsentService.h"
#include "sdk/ad_mediation/IAdMediationSdk.h"
#include "sdk/attribution/IAttributionSdk.h"

namespace quendle::modules::ads_mediation {

/// The ads service on the mediation SDK. Init hands the player's consent over (only a gathered
/// answer is passed on), starts the depended networks and then the SDK with the SDK key, the
/// attribution SDK's device identifier as the user id and no age restriction; when the SDK
/// reports that it has initialised, the interstitial, rewarded and banner elements are started
/// in this order and then loaded. Main thread only (the SDK's callback is handed over to it).
class ApplovinAdsService final : public ads_service::BaseAdsService {
public:
    /// The mediation SDK key record of the settings asset.
    class Settings : public ads_service::BaseAdsSettings {
    public:
        /// The application's mediation SDK key (a setting of the studio's account: never
        /// logged).
        std::string sdkKey;

        const std::string& SDKKey() const noexcept { return sdkKey; }

        BOOST_DESCRIBE_CLASS(Settings, (ads_service::BaseAdsSettings), (sdkKey), (), ())
    };

    ApplovinAdsService(
        std::shared_ptr<ads_service::AdsSettings> adsSettings,
        std::vector<std::shared_ptr<ads_service::IAdsElement>> elements,
        std::shared_ptr<analytics::IAdsAnalyticsTracker> adsAnalyticsTracker,
        std::shared_ptr<analytics::IAnalyticsService> analyticsService,
        std::shared_ptr<ads_service::IDependedNetworkArbiter> dependedNetworksArbiter,
        std::shared_ptr<ads_service::IAdsAdditionalInfoExecutor> adsAdditionalInfo,
        std::shared_ptr<ads_service::AdsSessionTracker> adsSessionTracker,
        std::shared_ptr<utils::application_events::IApplicationEventsListenerCollector>
            eventsListenerCollector,
        std::shared_ptr<Settings> settings,
        std::shared_ptr<consent::IConsentService> consentService,
        std::shared_ptr<sdk::ad_mediation::IAdMediationSdk> sdk,
        std::shared_ptr<sdk::attribution::IAttributionSdk> attributionSdk);

    void Dispose() override;

protected:
    void InternalInit() override;

private:
    void UpdateConsentStatus();
    void MaxSdkCallbacksOnOnSdkInitializedEvent();

    std::shared_ptr<Settings> _settings;
    std::shared_ptr<consent::IConsentService> _consentService;
    std::shared_ptr<sdk::ad_mediation::IAdMediationSdk> _sdk;
    std::shared_ptr<sdk::attribution::IAttributionSdk> _attributionSdk;
    SdkSubscriptions _sdkInitialized;
    ads_service::MainThreadHandOff _handOff;
};

}  // namespace quendle::modules::ads_mediation

/*
 * Starts the mediation SDK and, once it reports back, the ad elements. `InternalInit` hands over
 * consent, key and user id and asks the SDK to start; the elements wait for the SDK's callback,
 * which goes through `_handOff` to the main thread, starts the three of them and ends with
 * `OnInitComplete`. Closing `_handOff` on disposal cuts this path.
 */
#include "modules/ads_mediation/ApplovinAdsService.h"

#include <utility>

namespace quendle::modules::ads_mediation {

using consent::ConsentStatus;

ApplovinAdsService::ApplovinAdsService(
    std::shared_ptr<ads_service::AdsSettings> adsSettings,
    std::vector<std::shared_ptr<ads_service::IAdsElement>> elements,
    std::shared_ptr<analytics::IAdsAnalyticsTracker> adsAnalyticsTracker,
    std::shared_ptr<analytics::IAnalyticsService> analyticsService,
    std::shared_ptr<ads_service::IDependedNetworkArbiter> dependedNetworksArbiter,
    std::shared_ptr<ads_service::IAdsAdditionalInfoExecutor> adsAdditionalInfo,
    std::shared_ptr<ads_service::AdsSessionTracker> adsSessionTracker,
    std::shared_ptr<utils::application_events::IApplicationEventsListenerCollector>
        eventsListenerCollector,
    std::shared_ptr<Settings> settings, std::shared_ptr<consent::IConsentService> consentService,
    std::shared_ptr<sdk::ad_mediation::IAdMediationSdk> sdk,
    std::shared_ptr<sdk::attribution::IAttributionSdk> attributionSdk)
    : BaseAdsService(std::move(adsSettings), std::move(elements), std::move(adsAnalyticsTracker),
                     std::move(analyticsService), std::move(dependedNetworksArbiter),
                     std::move(adsAdditionalInfo), std::move(adsSessionTracker),
                     std::move(eventsListenerCollector)),
      _settings(std::move(settings)),
      _consentService(std::move(consentService)),
      _sdk(std::move(sdk)),
      _attributionSdk(std::move(attributionSdk)) {}

void ApplovinAdsService::InternalInit() {
    // Consent goes first, so that the depended networks and the SDK start after the player's
    // answer has been passed on.
    UpdateConsentStatus();
    DependedNetworks().InitializeNetworks();
    const std::string userId = _attributionSdk->GetAttributionId();
    // A repeated call must not subscribe twice, or one SDK answer would start the elements twice.
    // Subscribing comes before `InitializeSdk`, so an early answer is not missed.
    if (_sdkInitialized.Empty()) {
        // Raised on the SDK's thread: the start-up goes on on the main thread.
        _sdkInitialized.AddOnMain(_sdk->Callbacks().Sdk.OnSdkInitializedEvent,
                                  _handOff.GetDispatcher(),
                                  [this](const sdk::ad_mediation::SdkConfiguration&) {
                                      MaxSdkCallbacksOnOnSdkInitializedEvent();
                                  });
    }
    _sdk->SetSdkKey(_settings->SDKKey());
    _sdk->SetUserId(userId);
    _sdk->SetIsAgeRestrictedUser(false);
    _sdk->InitializeSdk();
}

void ApplovinAdsService::UpdateConsentStatus() {
    const ConsentStatus status = _consentService->ConsentStatus();
    // Allowed passes true and Forbidden passes false; for any other status the SDK is not called,
    // so a missing answer is not reported as a refusal.
    if (status == ConsentStatus::GatheredRequestAdsAllowed ||
        status == ConsentStatus::GatheredRequestAdsForbidden) {
        _sdk->SetHasUserConsent(status == ConsentStatus::GatheredRequestAdsAllowed);
    }
}

void ApplovinAdsService::MaxSdkCallbacksOnOnSdkInitializedEvent() {
    Interstitial().Init();
    Rewarded().Init();
    Banner().Init();
    // The banner's `Init` subscribes to the SDK's load events, so it has to precede the loading
    // that follows here; otherwise an early load result would be lost.
    OnInitComplete();
}

void ApplovinAdsService::Dispose() {
    // The SDK stays subscribed (it is never unsubscribed while the application runs); after
    // disposal its answer is dropped.
    _handOff.Close();
    BaseAdsService::Dispose();
}

}  // namespace quendle::modules::ads_mediation

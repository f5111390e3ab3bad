/*
 * Routes show requests to the three elements picked at construction and reports attempts that find
 * no ad. Init hooks the session tracker up to application events and starts the SDK;
 * OnInitComplete then begins the first loads. A rewarded request goes through the comparer and may
 * turn into an interstitial one, and both kinds meet in ShowBetweenAdsStates. The banner takes a
 * separate path guarded by a flag.
 */
#include "modules/ads_service/BaseAdsService.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "engine/async/Forget.h"
#include "engine/type_name/EnumName.h"

namespace quendle::modules::ads_service {

namespace {

// Null entries are skipped, and of several elements with the same type the earliest in the list
// wins. A missing type throws, so construction fails instead of leaving a null element for later
// calls.
std::shared_ptr<IAdsElement> FirstOfType(const std::vector<std::shared_ptr<IAdsElement>>& elements,
                                         AdElementType type) {
    for (const auto& element : elements) {
        if (element && element->AdElementType() == type) {
            return element;
        }
    }
    throw std::invalid_argument("BaseAdsService: no ad element of type " +
                                std::string(engine::type_name::EnumName(type)) + " is registered");
}

AdsElementsCompareConfig ConfigFrom(const AdsSettings& settings) {
    return AdsElementsCompareConfig(settings.SelectActiveAds(), settings.SelectProfitable(),
                                    settings.ShowSelectAnalytics());
}

}  // namespace

// The settings are dereferenced here and must not be null, while the analytics tracker may be: its
// uses check it first.
BaseAdsService::BaseAdsService(
    std::shared_ptr<AdsSettings> settings, std::vector<std::shared_ptr<IAdsElement>> elements,
    std::shared_ptr<analytics::IAdsAnalyticsTracker> adsAnalyticsTracker,
    std::shared_ptr<analytics::IAnalyticsService> analyticsService,
    std::shared_ptr<IDependedNetworkArbiter> dependedNetworksArbiter,
    std::shared_ptr<IAdsAdditionalInfoExecutor> adsAdditionalInfo,
    std::shared_ptr<AdsSessionTracker> adsSessionTracker,
    std::shared_ptr<utils::application_events::IApplicationEventsListenerCollector>
        eventsListenerCollector)
    : _interstitial(FirstOfType(elements, AdElementType::Interstitial)),
      _rewarded(FirstOfType(elements, AdElementType::Rewarded)),
      _banner(FirstOfType(elements, AdElementType::Banner)),
      _adsAnalyticsTracker(std::move(adsAnalyticsTracker)),
      _dependedNetworksArbiter(std::move(dependedNetworksArbiter)),
      _adsAdditionalInfo(std::move(adsAdditionalInfo)),
      _adsSessionTracker(std::move(adsSessionTracker)),
      _eventsListenerCollector(std::move(eventsListenerCollector)),
      _selectionConfig(ConfigFrom(*settings)) {
    // Built in the body because _selectionProvider is declared before _selectionConfig: in the
    // initialiser list it would read the config before that was set.
    _selectionProvider = std::make_unique<AdsElementsComparer>(
        _selectionConfig, std::move(analyticsService), _interstitial, _rewarded);
}

void BaseAdsService::Init() {
    // Registered before the SDK starts, so that pauses and focus changes during its initialisation
    // already reach the tracker.
    _eventsListenerCollector->AddListener(_adsSessionTracker,
                                          utils::application_events::ListenerPriorityLevel::Normal);
    InternalInit();
}

void BaseAdsService::OnInitComplete() {
    // None of the loads is awaited, so an element waiting for a connection does not hold back the
    // others.
    engine::async::Forget(_interstitial->Load(), "BaseAdsService: interstitial load");
    engine::async::Forget(_rewarded->Load(), "BaseAdsService: rewarded load");
    engine::async::Forget(_banner->Load(), "BaseAdsService: banner load");
}

void BaseAdsService::SetAdvertisingSelectionConfig(AdsElementsCompareConfig config) {
    _selectionConfig = config;
    // The comparer makes the choice, so the new config has to reach it too.
    _selectionProvider->SetConfig(config);
}

engine::async::Task<bool> BaseAdsService::ShowRewardedVideoAsync(AdsShowPayload payload) {
    const std::shared_ptr<IAdsElement> element = _selectionProvider->GetActiveAds(_rewarded);
    // Another type means that the interstitial stands in: the request then follows the
    // interstitial path, with its readiness check and analytics event, and the caller gets that
    // show's result.
    if (element->AdElementType() != AdElementType::Rewarded) {
        co_return co_await ShowInterstitialAsync(std::move(payload));
    }
    if (!element->IsReady()) {
        _adsAdditionalInfo->AdElementDisplayed(
            AdElementType::Rewarded,
            AdsShowTryInfo(false, payload.Placement(), std::string(), payload.LevelId()));
        co_return false;
    }
    // Sent only once an ad is known to be ready; the attempt that failed above is reported without
    // it.
    if (_adsAnalyticsTracker) {
        _adsAnalyticsTracker->TrackRewardedNeeded(payload.Placement());
    }
    co_return co_await ShowBetweenAdsStates(element, std::move(payload));
}

engine::async::Task<bool> BaseAdsService::ShowInterstitialAsync(AdsShowPayload payload) {
    if (!_interstitial->IsReady()) {
        _adsAdditionalInfo->AdElementDisplayed(
            AdElementType::Interstitial,
            AdsShowTryInfo(false, payload.Placement(), std::string(), payload.LevelId()));
        co_return false;
    }
    if (_adsAnalyticsTracker) {
        _adsAnalyticsTracker->TrackInterNeeded(payload.Placement());
    }
    co_return co_await ShowBetweenAdsStates(_interstitial, std::move(payload));
}

// The element is taken by value so that it stays alive while the coroutine is suspended.
engine::async::Task<bool> BaseAdsService::ShowBetweenAdsStates(std::shared_ptr<IAdsElement> element,
                                                               AdsShowPayload payload) {
    // Set before the show starts, because a full-screen ad can itself cause a pause or focus loss,
    // which the tracker would otherwise take for the end of the session.
    _adsSessionTracker->SetAdsState(true);
    bool shown = false;
    try {
        shown = co_await element->ShowAsync(std::move(payload));
    } catch (...) {
        // The failure goes to the caller, but the ad is not on screen any more: a show that
        // failed must not keep every later ads session from ending.
        _adsSessionTracker->SetAdsState(false);
        throw;
    }
    _adsSessionTracker->SetAdsState(false);
    co_return shown;
}

void BaseAdsService::ShowBanner() {
    // Repeated calls are ignored until HideBanner clears the flag, so they send no further
    // analytics event.
    if (_bannerIsActive) {
        return;
    }
    _bannerIsActive = true;
    if (_adsAnalyticsTracker) {
        _adsAnalyticsTracker->TrackBannerNeeded("banner");
    }
    _banner->Show(AdsShowPayload("banner", std::string()));
}

void BaseAdsService::HideBanner() {
    if (!_bannerIsActive || !_banner->IsReady()) {
        return;
    }
    _bannerIsActive = false;
    _banner->Hide();
}

void BaseAdsService::Dispose() {
    // Undoes the registration made in Init.
    _eventsListenerCollector->RemoveListener(_adsSessionTracker);
}

}  // namespace quendle::modules::ads_service

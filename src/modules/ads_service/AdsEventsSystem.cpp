/*
 * Listens to display attempts and forwards the successful ones to the analytics tracker, one
 * tracker method per ad type. Init and Dispose manage a single subscription, whose token also
 * serves as the sign that listening is active.
 */
#include "modules/ads_service/AdsEventsSystem.h"

#include <utility>

#include "modules/analytics/AnalyticsParameters.h"

namespace quendle::modules::ads_service {

AdsEventsSystem::AdsEventsSystem(
    std::shared_ptr<analytics::IAdsAnalyticsTracker> adsAnalyticsTracker,
    std::shared_ptr<IAdsAdditionalInfoReceiver> adsAdditionalInfo,
    std::shared_ptr<IAdsEventsProvider> adsEventsProvider)
    : _adsAnalyticsTracker(std::move(adsAnalyticsTracker)),
      _adsAdditionalIInfo(std::move(adsAdditionalInfo)),
      _adsEventsProvider(std::move(adsEventsProvider)) {}

AdsEventsSystem::~AdsEventsSystem() {
    // The subscribed handler holds a bare this, so the subscription must not outlive the object.
    Dispose();
}

void AdsEventsSystem::Init() {
    // A second subscription would send each show twice and overwrite the token needed to remove
    // the first.
    if (_displayedSubscription) {
        return;
    }
    _displayedSubscription = _adsAdditionalIInfo->AdElementDisplayed().Subscribe(
        [this](AdElementType type, const AdsShowTryInfo& info) { OnAdTriedToShow(type, info); });
}

void AdsEventsSystem::Dispose() {
    if (_displayedSubscription) {
        _adsAdditionalIInfo->AdElementDisplayed().Unsubscribe(_displayedSubscription);
        // Clearing the token makes a repeated Dispose do nothing and lets Init subscribe again.
        _displayedSubscription = {};
    }
}

void AdsEventsSystem::OnAdTriedToShow(AdElementType type, const AdsShowTryInfo& info) {
    if (!info.IsSuccess()) {
        return;
    }
    // Asked anew at each display, so the event carries the state at that moment.
    const bool adsRemoved = _adsEventsProvider->IsAdsRemoved();
    // Banner events carry neither placement nor level. A type outside these three cases sends
    // nothing.
    switch (type) {
        case AdElementType::Banner:
            _adsAnalyticsTracker->TrackBannerShow(
                analytics::AnalyticsParameters{{"ads_removed", adsRemoved}});
            return;
        case AdElementType::Interstitial:
            _adsAnalyticsTracker->TrackInterShow(analytics::AnalyticsParameters{
                {"placement", info.Placement()},
                {"ads_removed", adsRemoved},
                {"level_id", info.LevelId()},
            });
            return;
        case AdElementType::Rewarded:
            _adsAnalyticsTracker->TrackRewardedShow(analytics::AnalyticsParameters{
                {"placement", info.Placement()},
                {"ads_removed", adsRemoved},
                {"level_id", info.LevelId()},
            });
            return;
    }
}

}  // namespace quendle::modules::ads_service

/*
 * Chooses between the requested element and its full-screen counterpart, testing readiness first
 * and revenue second. GetActiveAds looks up the counterpart, applies the two config switches and,
 * when it swaps, calls the matching Send method. Those methods share the ReportsSelection filter,
 * so a swap can happen without an event.
 */
#include "modules/ads_service/AdsElementsComparer.h"

#include <utility>

#include "modules/ads_service/AnalyticsKeys.h"
#include "modules/analytics/AnalyticsParameters.h"
#include "modules/analytics/DecimalNumber.h"

namespace quendle::modules::ads_service {

AdsElementsComparer::AdsElementsComparer(
    AdsElementsCompareConfig config, std::shared_ptr<analytics::IAnalyticsService> analyticsService,
    std::shared_ptr<IAdsElement> interstitial, std::shared_ptr<IAdsElement> rewarded)
    : _analyticsService(std::move(analyticsService)),
      _interstitial(std::move(interstitial)),
      _rewarded(std::move(rewarded)),
      _config(config) {}

std::shared_ptr<IAdsElement> AdsElementsComparer::GetActiveAds(
    const std::shared_ptr<IAdsElement>& called) {
    // The request is dereferenced straight away, so it must not be null.
    std::shared_ptr<IAdsElement> actual = TakeCompareElement(*called);
    // With this switch on, a request that is not ready is settled here and revenue plays no part.
    // If neither element is ready the caller gets its own element back and has to handle that.
    if (_config.SelectActiveAds() && !called->IsReady()) {
        if (actual->IsReady()) {
            SendActiveSelection(*called, *actual);
            return actual;
        }
        return called;
    }
    // Revenue is compared only between two ready elements, so profit alone never moves a request
    // to an ad that cannot be shown.
    if (!_config.SelectProfitable() || !called->IsReady() || !actual->IsReady()) {
        return called;
    }
    // For a rewarded request at 0.01 against an interstitial at 0.03, the interstitial is
    // returned.
    if (actual->AdElementInfo().Revenue() > called->AdElementInfo().Revenue()) {
        SendProfitableSelection(*called, *actual);
        return actual;
    }
    return called;  // equal revenue: the element asked for wins
}

std::shared_ptr<IAdsElement> AdsElementsComparer::TakeCompareElement(
    const IAdsElement& called) const {
    // Anything other than a rewarded request, a banner included, is paired with the rewarded
    // video.
    return called.AdElementType() == AdElementType::Rewarded ? _interstitial : _rewarded;
}

bool AdsElementsComparer::ReportsSelection(const IAdsElement& called,
                                           const IAdsElement& actual) const {
    return _config.ShowSelectAnalytics() && called.AdElementType() == AdElementType::Rewarded &&
           actual.AdElementType() == AdElementType::Interstitial;
}

void AdsElementsComparer::SendActiveSelection(const IAdsElement& called,
                                              const IAdsElement& actual) {
    if (!ReportsSelection(called, actual)) {
        return;
    }
    // The event carries no parameters; its name alone tells what happened.
    const analytics::AnalyticsParameters parameters;
    _analyticsService->SendEvent(AnalyticsKeys::InterInsteadRewarded, &parameters,
                                 analytics::AnalyticsType::Appsflyer);
}

void AdsElementsComparer::SendProfitableSelection(const IAdsElement& called,
                                                  const IAdsElement& actual) {
    if (!ReportsSelection(called, actual)) {
        return;
    }
    // ReportsSelection has confirmed that actual is the interstitial and called the rewarded
    // video, which is what makes the fixed inter and rewarded keys below correct.
    const ads_service::AdElementInfo inter = actual.AdElementInfo();
    const ads_service::AdElementInfo rewarded = called.AdElementInfo();
    const analytics::AnalyticsParameters parameters{
        {"inter_revenue", analytics::DecimalNumber(inter.Revenue())},
        {"rewarded_revenue", analytics::DecimalNumber(rewarded.Revenue())},
        {"inter_network", inter.Network()},
        {"rewarded_network", rewarded.Network()},
        {"currency", UsdCurrencyId},
    };
    _analyticsService->SendEvent(AnalyticsKeys::InterWinRewarded, &parameters,
                                 analytics::AnalyticsType::Appsflyer);
}

}  // namespace quendle::modules::ads_service

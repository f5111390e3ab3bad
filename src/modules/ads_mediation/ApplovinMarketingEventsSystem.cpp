/*
 * Turns ad callbacks of the mediation SDK into analytics along two paths. Loaded interstitials and
 * rewarded videos hop through the hand-off to the main thread and are tracked there at once. Paid
 * impressions stay on the thread that raised them, pass the gate and become a pair of parameter
 * sets queued with AddNewPaidInfo. The end of a session reads the revenue summed up by the base
 * class and sends one total. Init opens both paths and Dispose closes them.
 */
#include "modules/ads_mediation/ApplovinMarketingEventsSystem.h"

#include <utility>

#include "modules/analytics/DecimalNumber.h"
#include "sdk/analytics/AnalyticsParameterNames.h"

namespace quendle::modules::ads_mediation {

using sdk::ad_mediation::AdInfo;
using Names = sdk::analytics::AnalyticsParameterNames;

ApplovinMarketingEventsSystem::ApplovinMarketingEventsSystem(
    std::shared_ptr<analytics::IAdsAnalyticsTracker> adsAnalyticsTracker,
    std::shared_ptr<ads_service::AdsSessionTracker> adsSessionTracker,
    std::shared_ptr<ads_service::IAdsLogger> adsLogger,
    std::shared_ptr<sdk::ad_mediation::IAdMediationSdk> sdk)
    : BaseMarketingEventsSystem(std::move(adsAnalyticsTracker), std::move(adsSessionTracker),
                                std::move(adsLogger)),
      _sdk(std::move(sdk)) {}

ApplovinMarketingEventsSystem::~ApplovinMarketingEventsSystem() {
    // The destructor runs Dispose even if the owner has already called it, so whatever is added to
    // Dispose has to bear a second run.
    ApplovinMarketingEventsSystem::Dispose();
}

void ApplovinMarketingEventsSystem::Init() {
    BaseMarketingEventsSystem::Init();
    // A filled list means the handlers are already in place; subscribing again would report each
    // load and each payment twice. Dispose empties the list, so a later Init gets past this check
    // and builds a new hand-off and a new gate.
    if (!_subscriptions.Empty()) {
        return;
    }
    _handOff = std::make_unique<ads_service::MainThreadHandOff>();
    auto& callbacks = _sdk->Callbacks();
    const auto onMain = _handOff->GetDispatcher();
    // The handler holds a bare this and runs later than the callback, so it relies on Dispose to
    // end the subscription and close the hand-off.
    _subscriptions.AddOnMain(
        callbacks.Interstitial.OnAdLoadedEvent, onMain,
        [this](const std::string&, const AdInfo& adInfo) { OnInterLoaded(adInfo); });
    _subscriptions.AddOnMain(
        callbacks.Rewarded.OnAdLoadedEvent, onMain,
        [this](const std::string&, const AdInfo& adInfo) { OnRewardedLoaded(adInfo); });
    // Handled on the SDK's thread: OnAdRevenuePaid only builds the record and queues it under
    // the queue's lock.
    _revenueGate = std::make_shared<RevenueGate>();
    // Set before the first revenue subscription, because a paid callback can arrive on another
    // thread as soon as Add has returned.
    _revenueGate->system = this;
    // The lambda owns a share of the gate and does not capture this, so a handler that starts late
    // still finds a live mutex even if the system is already destroyed.
    const auto onRevenuePaid = [gate = _revenueGate](const std::string& adUnitId,
                                                     const AdInfo* adInfo) {
        // The lock is held for the whole call, which makes Dispose wait for a running handler. The
        // mutex is not recursive, so nothing called from OnAdRevenuePaid may call Dispose on the
        // same thread.
        std::lock_guard lock(gate->mutex);
        if (gate->system != nullptr) {
            gate->system->OnAdRevenuePaid(adUnitId, adInfo);
        }
    };
    // Add is used here because the event passes a pointer, which AddOnMain refuses at compile
    // time. The four subscriptions copy one lambda and so share one gate.
    _subscriptions.Add(callbacks.Interstitial.OnAdRevenuePaidEvent, onRevenuePaid);
    _subscriptions.Add(callbacks.Rewarded.OnAdRevenuePaidEvent, onRevenuePaid);
    _subscriptions.Add(callbacks.Banner.OnAdRevenuePaidEvent, onRevenuePaid);
    _subscriptions.Add(callbacks.MRec.OnAdRevenuePaidEvent, onRevenuePaid);
}

void ApplovinMarketingEventsSystem::Dispose() {
    BaseMarketingEventsSystem::Dispose();
    // The gate is closed before unsubscribing, since a raise already under way can still reach a
    // handler after Clear. It is null if Init never ran.
    if (_revenueGate) {
        std::lock_guard lock(_revenueGate->mutex);
        _revenueGate->system = nullptr;
    }
    _subscriptions.Clear();
    if (_handOff) {
        _handOff->Close();
    }
}

void ApplovinMarketingEventsSystem::OnAdRevenuePaid(const std::string& adUnitId,
                                                    const AdInfo* adInfo) {
    if (adInfo == nullptr) {
        AdsLogger->Debug("Ad info is null");
        return;
    }
    const analytics::DecimalNumber revenue(adInfo->revenue);
    // This set names the ad unit by the callback's argument and carries the revenue twice: 0.02
    // appears under both the value key and AfRevenue. The impression below takes the unit from
    // adInfo and has no AfRevenue entry.
    analytics::AnalyticsParameters revenuePaid{
        {std::string(Names::ParameterAdPlatform), ADPlatform},
        {std::string(Names::ParameterAdUnitName), adUnitId},
        {std::string(Names::ParameterAdFormat), adInfo->adFormat},
        {std::string(Names::ParameterAdSource), adInfo->networkName},
        {std::string(Names::ParameterValue), revenue},
        {std::string(Names::ParameterCurrency), UsdCurrencyId},
        {std::string(AfRevenue), revenue},
    };
    analytics::AnalyticsParameters impression{
        {std::string(Names::ParameterAdPlatform), ADPlatform},
        {std::string(Names::ParameterAdSource), adInfo->networkName},
        {std::string(Names::ParameterAdUnitName), adInfo->adUnitIdentifier},
        {std::string(Names::ParameterAdFormat), adInfo->adFormat},
        {std::string(Names::ParameterValue), revenue},
        {std::string(Names::ParameterCurrency), UsdCurrencyId},
    };
    AddNewPaidInfo(RevenueInfo(std::move(revenuePaid), std::move(impression), adInfo->revenue));
}

void ApplovinMarketingEventsSystem::OnInterLoaded(const AdInfo& adInfo) {
    AdsAnalyticsTracker->TrackInterstitialCached(adInfo.networkName);
}

void ApplovinMarketingEventsSystem::OnRewardedLoaded(const AdInfo& adInfo) {
    AdsAnalyticsTracker->TrackRewardedCached(adInfo.networkName);
}

void ApplovinMarketingEventsSystem::OnSessionEndInternal() {
    // A session that earned nothing sends no event, so a total of 0.0 stops here.
    if (SessionRevenue() <= 0.0) {
        return;
    }
    const analytics::DecimalNumber revenue(SessionRevenue());
    const ads_service::AdsSessionInfo session = AdsSessionTracker->GetSessionInfo();
    AdsAnalyticsTracker->TrackSessionAdRevenue(analytics::AnalyticsParameters{
        {std::string(Names::ParameterAdPlatform), ADPlatform},
        {std::string(Names::ParameterValue), revenue},
        {std::string(Names::ParameterCurrency), UsdCurrencyId},
        {std::string(AfRevenue), revenue},
        {std::string(SessionId), session.SessionNum()},
        {std::string(SessionStartTime), session.SessionStart()},
        {std::string(SessionDurationSec), session.SessionDuration()},
    });
}

}  // namespace quendle::modules::ads_mediation

#pragma once

#include <memory>
#include <vector>

#include "engine/container/IDisposable.h"
#include "modules/ads_service/AdsElementsCompareConfig.h"
#include "modules/ads_service/AdsElementsComparer.h"
#include "modules/ads_service/AdsSessionTracker.h"
#include "modules/ads_service/AdsSettings.h"
#include "modules/ads_service/IAdsAdditionalInfoExecutor.h"
#include "modules/ads_service/IAdsElement.h"
#include "modules/ads_service/IAdsService.h"
#include "modules/ads_service/IDependedNetworkArbiter.h"
#include "modules/analytics/IAdsAnalyticsTracker.h"
#include "modules/analytics/IAnalyticsService.h"
#include "utils/application_events/IApplicationEventsListenerCollector.h"

namespace quendle::modules::ads_service {

/// The network-independent half of the ads service: it owns one interstitial, one rewarded and
/// one banner element, picks the element for each request and wraps every show in its
/// bookkeeping (the ads session tracker's ads state, the "needed" analytics events, a
/// displayed report for every attempt that finds no ad). The mediation binding supplies
/// InternalInit, which starts the SDK, and calls OnInitComplete when it has initialised.
///
/// Main thread only.
class BaseAdsService : public IAdsService, public engine::container::IDisposable {
public:
    ~BaseAdsService() override = default;

    BaseAdsService(const BaseAdsService&) = delete;
    BaseAdsService& operator=(const BaseAdsService&) = delete;

    bool BannerReady() const override { return _banner->IsReady(); }
    bool RewardedReady() const override { return _rewarded->IsReady(); }
    bool InterReady() const override { return _interstitial->IsReady(); }

    void Init() override;
    void SetAdvertisingSelectionConfig(AdsElementsCompareConfig config) override;
    engine::async::Task<bool> ShowRewardedVideoAsync(AdsShowPayload payload) override;
    engine::async::Task<bool> ShowInterstitialAsync(AdsShowPayload payload) override;
    void ShowBanner() override;
    void HideBanner() override;
    void Dispose() override;

protected:
    /// Throws std::invalid_argument when `elements` lacks an element of one of the three types.
    BaseAdsService(std::shared_ptr<AdsSettings> settings,
                   std::vector<std::shared_ptr<IAdsElement>> elements,
                   std::shared_ptr<analytics::IAdsAnalyticsTracker> adsAnalyticsTracker,
                   std::shared_ptr<analytics::IAnalyticsService> analyticsService,
                   std::shared_ptr<IDependedNetworkArbiter> dependedNetworksArbiter,
                   std::shared_ptr<IAdsAdditionalInfoExecutor> adsAdditionalInfo,
                   std::shared_ptr<AdsSessionTracker> adsSessionTracker,
                   std::shared_ptr<utils::application_events::IApplicationEventsListenerCollector>
                       eventsListenerCollector);

    /// Starts the network SDK.
    virtual void InternalInit() = 0;
    /// Called once the SDK has initialised and the elements have been started: loads them.
    virtual void OnInitComplete();

    IAdsElement& Interstitial() const { return *_interstitial; }
    IAdsElement& Rewarded() const { return *_rewarded; }
    IAdsElement& Banner() const { return *_banner; }
    IDependedNetworkArbiter& DependedNetworks() const { return *_dependedNetworksArbiter; }

private:
    /// Shows `element` between the ads-active marks of the session tracker.
    engine::async::Task<bool> ShowBetweenAdsStates(std::shared_ptr<IAdsElement> element,
                                                   AdsShowPayload payload);

    std::shared_ptr<IAdsElement> _interstitial;
    std::shared_ptr<IAdsElement> _rewarded;
    std::shared_ptr<IAdsElement> _banner;
    std::shared_ptr<analytics::IAdsAnalyticsTracker> _adsAnalyticsTracker;
    std::shared_ptr<IDependedNetworkArbiter> _dependedNetworksArbiter;
    std::shared_ptr<IAdsAdditionalInfoExecutor> _adsAdditionalInfo;
    std::shared_ptr<AdsSessionTracker> _adsSessionTracker;
    std::shared_ptr<utils::application_events::IApplicationEventsListenerCollector>
        _eventsListenerCollector;
    std::unique_ptr<AdsElementsComparer> _selectionProvider;
    bool _bannerIsActive = false;
    AdsElementsCompareConfig _selectionConfig;
};

}  // namespace quendle::modules::ads_service

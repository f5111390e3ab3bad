#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "common/ads_facade/IAdsServiceFacade.h"
#include "common/config_service/RemoteConfigs.h"
#include "modules/remote_segmentation/IRemoteSegmentationConfigsService.h"
#include "modules/remote_segmentation/RemoteData.h"

namespace quendle::common::ads_facade {

/// Forwards everything to the ads service and holds interstitials back by a cooldown: an
/// interstitial request is passed on only when at least "applovinAds"."_inter_ads_timeout".
/// "default_value" seconds have passed since the last request that was passed on (whatever
/// that one's outcome); otherwise it yields false at once. The first request always passes.
/// Rewarded and banner requests are never held back. The timeout is read from the live remote
/// configuration at every request. Main thread only.
class AdsServiceFacade final : public IAdsServiceFacade {
public:
    using Clock = std::chrono::system_clock;
    using ConfigsService = modules::remote_segmentation::IRemoteSegmentationConfigsService<
        modules::remote_segmentation::RemoteData<config_service::RemoteConfigs>>;

    AdsServiceFacade(std::shared_ptr<modules::ads_service::IAdsService> adsService,
                     std::shared_ptr<ConfigsService> configsService)
        : AdsServiceFacade(std::move(adsService), std::move(configsService), {}) {}
    /// `now` gives the current UTC time (the system clock when empty).
    AdsServiceFacade(std::shared_ptr<modules::ads_service::IAdsService> adsService,
                     std::shared_ptr<ConfigsService> configsService,
                     std::function<Clock::time_point()> now);

    bool BannerReady() const override { return _adsService->BannerReady(); }
    bool RewardedReady() const override { return _adsService->RewardedReady(); }
    bool InterReady() const override { return _adsService->InterReady(); }

    /// Takes the remote configuration the configuration service holds now (after its fetch).
    /// Throws std::logic_error when the service has none yet.
    void Init() override;
    void SetAdvertisingSelectionConfig(
        modules::ads_service::AdsElementsCompareConfig config) override {
        _adsService->SetAdvertisingSelectionConfig(config);
    }
    engine::async::Task<bool> ShowRewardedVideoAsync(
        modules::ads_service::AdsShowPayload payload) override {
        return _adsService->ShowRewardedVideoAsync(std::move(payload));
    }
    /// Fails with std::logic_error before Init. A failing show of the ads service propagates and
    /// leaves the cooldown as it was.
    engine::async::Task<bool> ShowInterstitialAsync(
        modules::ads_service::AdsShowPayload payload) override;
    void ShowBanner() override { _adsService->ShowBanner(); }
    void HideBanner() override { _adsService->HideBanner(); }

private:
    bool IsInterstitialTimerBurnedOut() const;

    std::shared_ptr<modules::ads_service::IAdsService> _adsService;
    std::shared_ptr<ConfigsService> _configsService;
    const config_service::RemoteConfigs* _remoteConfigs = nullptr;
    // Empty until the first request was passed on: that one passes whatever the timeout.
    std::optional<Clock::time_point> _lastADShowTime;
    std::function<Clock::time_point()> _now;
};

}  // namespace quendle::common::ads_facade

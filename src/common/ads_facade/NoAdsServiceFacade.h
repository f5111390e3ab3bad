#pragma once

#include "common/ads_facade/IAdsServiceFacade.h"

namespace quendle::common::ads_facade {

/// Stand-in until the ads service is built: a facade with nothing loaded. Nothing is ever
/// ready, every show completes at once with false (not shown), and the banner calls do nothing.
class NoAdsServiceFacade final : public IAdsServiceFacade {
public:
    [[nodiscard]] bool InterReady() const override { return false; }
    [[nodiscard]] bool RewardedReady() const override { return false; }
    [[nodiscard]] bool BannerReady() const override { return false; }
    void Init() override {}
    engine::async::Task<bool> ShowInterstitialAsync(modules::ads_service::AdsShowPayload) override {
        return engine::async::Task<bool>::FromResult(false);
    }
    engine::async::Task<bool> ShowRewardedVideoAsync(
        modules::ads_service::AdsShowPayload) override {
        return engine::async::Task<bool>::FromResult(false);
    }
    void ShowBanner() override {}
    void HideBanner() override {}
};

}  // namespace quendle::common::ads_facade

/*
 * Lets a test choose through one flag how ads turn out and afterwards look at what was asked for.
 * Readiness and the outcome of a show both come from `showResult`, and payloads are kept in call
 * order. A show is recorded even when readiness answers false.
 */
#pragma once

#include <vector>

#include "common/ads_facade/IAdsServiceFacade.h"
#include "engine/async/Task.h"
#include "modules/ads_service/AdsShowPayload.h"

namespace quendle::testing {

/// An ads facade that shows nothing: it records every interstitial and rewarded request with
/// its payload and yields `showResult` for each.
class RecordingAdsFacade final : public common::ads_facade::IAdsServiceFacade {
public:
    [[nodiscard]] bool InterReady() const override { return showResult; }
    [[nodiscard]] bool RewardedReady() const override { return showResult; }
    [[nodiscard]] bool BannerReady() const override { return false; }
    void Init() override {}
    void SetAdvertisingSelectionConfig(modules::ads_service::AdsElementsCompareConfig) override {}
    engine::async::Task<bool> ShowInterstitialAsync(
        modules::ads_service::AdsShowPayload payload) override {
        interstitials.push_back(std::move(payload));
        // The task is already completed when returned, so the caller needs no frame to get the
        // result.
        return engine::async::Task<bool>::FromResult(showResult);
    }
    engine::async::Task<bool> ShowRewardedVideoAsync(
        modules::ads_service::AdsShowPayload payload) override {
        rewarded.push_back(std::move(payload));
        return engine::async::Task<bool>::FromResult(showResult);
    }
    void ShowBanner() override {}
    void HideBanner() override {}

    // Read anew at each call, so a test can change it between two requests.
    bool showResult = false;
    std::vector<modules::ads_service::AdsShowPayload> interstitials;
    std::vector<modules::ads_service::AdsShowPayload> rewarded;
};

}  // namespace quendle::testing

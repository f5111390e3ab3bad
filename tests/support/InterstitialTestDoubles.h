#pragma once

#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "common/ads_facade/IAdsServiceFacade.h"
#include "common/config_service/IGeneralConfigHandler.h"
#include "common/config_service/InterstitialPlacement.h"
#include "engine/async/CompletionSource.h"
#include "engine/async/Task.h"
#include "modules/ads_service/AdsShowPayload.h"

namespace quendle::testing {

/// An ads facade that shows nothing: it records every interstitial and rewarded request with
/// its payload and yields `showResult` for each, at once, or, while `holdInterstitials` is set,
/// when the test finishes the interstitial through `shownInterstitial`.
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
        if (holdInterstitials) {
            shownInterstitial.emplace();
            return shownInterstitial->GetTask();
        }
        return engine::async::Task<bool>::FromResult(showResult);
    }
    engine::async::Task<bool> ShowRewardedVideoAsync(
        modules::ads_service::AdsShowPayload payload) override {
        rewarded.push_back(std::move(payload));
        return engine::async::Task<bool>::FromResult(showResult);
    }
    void ShowBanner() override {}
    void HideBanner() override {}

    bool showResult = false;
    bool holdInterstitials = false;
    std::optional<engine::async::CompletionSource<bool>> shownInterstitial;
    std::vector<modules::ads_service::AdsShowPayload> interstitials;
    std::vector<modules::ads_service::AdsShowPayload> rewarded;
};

/// The game configuration's interstitial rules: allows the placements in `allowed`, and keeps
/// every question and every cooldown start.
class PlacementRules final : public common::config_service::IGeneralConfigHandler {
public:
    int AmountOfHintsPerRewarded() const override { return 0; }
    bool IsApplicableToShowInter(common::config_service::InterstitialPlacement placement,
                                 int levelNumber) const override {
        asked.emplace_back(placement, levelNumber);
        return allowed.count(placement) != 0;
    }
    void UpdateInterCountdown() override { ++countdowns; }

    std::set<common::config_service::InterstitialPlacement> allowed;
    mutable std::vector<std::pair<common::config_service::InterstitialPlacement, int>> asked;
    int countdowns = 0;
};

}  // namespace quendle::testing

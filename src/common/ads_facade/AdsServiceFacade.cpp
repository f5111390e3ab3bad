/*
 * Puts a timer in front of interstitials before handing them to the ads service. Init must run
 * first, as it sets the configuration pointer that the timer reads; ShowInterstitialAsync then
 * checks the timer, awaits the show and stamps the time.
 */
#include "common/ads_facade/AdsServiceFacade.h"

#include <stdexcept>
#include <utility>

namespace quendle::common::ads_facade {

AdsServiceFacade::AdsServiceFacade(std::shared_ptr<modules::ads_service::IAdsService> adsService,
                                   std::shared_ptr<ConfigsService> configsService,
                                   std::function<Clock::time_point()> now)
    : _adsService(std::move(adsService)),
      _configsService(std::move(configsService)),
      _now(std::move(now)) {
    // The two-argument constructor passes an empty function, and calling that would throw
    // std::bad_function_call.
    if (!_now) {
        _now = [] { return Clock::now(); };
    }
}

void AdsServiceFacade::Init() {
    const auto* config = _configsService->GetConfig();
    if (config == nullptr) {
        throw std::logic_error(
            "AdsServiceFacade::Init: the remote configuration service holds no configuration yet");
    }
    // Keeps a pointer, not a copy, so the object from GetConfig must outlive its use here.
    _remoteConfigs = &config->data.configs;
}

engine::async::Task<bool> AdsServiceFacade::ShowInterstitialAsync(
    modules::ads_service::AdsShowPayload payload) {
    if (_remoteConfigs == nullptr) {
        throw std::logic_error("AdsServiceFacade::ShowInterstitialAsync: called before Init");
    }
    if (!IsInterstitialTimerBurnedOut()) {
        co_return false;
    }
    const bool shown = co_await _adsService->ShowInterstitialAsync(std::move(payload));
    // Stamped after the awaited show has ended, so the cooldown counts from that moment and not
    // from the request.
    _lastADShowTime = _now();
    co_return shown;
}

bool AdsServiceFacade::IsInterstitialTimerBurnedOut() const {
    if (!_lastADShowTime) {
        return true;
    }
    const double elapsed = std::chrono::duration<double>(_now() - *_lastADShowTime).count();
    const double timeout =
        static_cast<double>(_remoteConfigs->applovinAds._inter_ads_timeout.default_value);
    // With a timeout of 30, an elapsed 29.9 gives false and exactly 30 gives true.
    return elapsed >= timeout;
}

}  // namespace quendle::common::ads_facade

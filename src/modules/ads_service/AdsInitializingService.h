#pragma once

#include <memory>

#include "modules/ads_service/AdsEventsSystem.h"
#include "modules/ads_service/IAdsService.h"
#include "modules/ads_service/IBaseMarketingEventsSystem.h"

namespace quendle::modules::ads_service {

/// Starts advertising for the start-up sequence: the ads service (which starts the mediation
/// SDK), the marketing events system and the ads events system, in this order. Nothing is
/// awaited; ads become ready when the SDK has initialised. Main thread.
class AdsInitializingService {
public:
    AdsInitializingService(std::shared_ptr<IAdsService> adsService,
                           std::shared_ptr<IBaseMarketingEventsSystem> marketingEventsSystem,
                           std::shared_ptr<AdsEventsSystem> adsEventsSystem)
        : _adsService(std::move(adsService)),
          _marketingEventsSystem(std::move(marketingEventsSystem)),
          _adsEventsSystem(std::move(adsEventsSystem)) {}

    void Init() {
        _adsService->Init();
        _marketingEventsSystem->Init();
        _adsEventsSystem->Init();
    }

private:
    std::shared_ptr<IAdsService> _adsService;
    std::shared_ptr<IBaseMarketingEventsSystem> _marketingEventsSystem;
    std::shared_ptr<AdsEventsSystem> _adsEventsSystem;
};

}  // namespace quendle::modules::ads_service

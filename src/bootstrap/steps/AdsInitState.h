#pragma once

#include <memory>

#include "bootstrap/abstractions/IInitialSequenceStep.h"
#include "common/ads_facade/IAdsServiceFacade.h"
#include "modules/ads_service/AdsInitializingService.h"

namespace quendle::bootstrap::steps {

/// Eighth and last step: starts advertising (the ads service with the mediation SDK, the
/// marketing and the ads events), then the game's ads facade over it (which reads its
/// interstitial rule from the remote configuration the step before made). Completes at once;
/// ads become ready later, when the SDK has initialised.
class AdsInitState final : public abstractions::IInitialSequenceStep {
public:
    AdsInitState(std::shared_ptr<modules::ads_service::AdsInitializingService> adsInitializing,
                 std::shared_ptr<common::ads_facade::IAdsServiceFacade> adsServiceFacade);

    engine::async::Task<void> Initialize(
        engine::async::CancellationToken cancellationToken) override;

private:
    std::shared_ptr<modules::ads_service::AdsInitializingService> _adsInitializing;
    std::shared_ptr<common::ads_facade::IAdsServiceFacade> _adsServiceFacade;
};

}  // namespace quendle::bootstrap::steps

/*
 * Starts the ads service and then the facade in one synchronous call, leaving nothing for the
 * sequence to wait for.
 */
#include "bootstrap/steps/AdsInitState.h"

#include <stdexcept>
#include <utility>

namespace quendle::bootstrap::steps {

AdsInitState::AdsInitState(
    std::shared_ptr<modules::ads_service::AdsInitializingService> adsInitializing,
    std::shared_ptr<common::ads_facade::IAdsServiceFacade> adsServiceFacade)
    : _adsInitializing(std::move(adsInitializing)), _adsServiceFacade(std::move(adsServiceFacade)) {
    if (!_adsInitializing || !_adsServiceFacade) {
        throw std::invalid_argument(
            "AdsInitState: the ads initializing service and the ads facade are required");
    }
}

engine::async::Task<void> AdsInitState::Initialize(engine::async::CancellationToken) {
    // The order matters, as the facade works over this service; if this call throws, the facade is
    // not started.
    _adsInitializing->Init();
    _adsServiceFacade->Init();
    return engine::async::Task<void>::CompletedTask();
}

}  // namespace quendle::bootstrap::steps

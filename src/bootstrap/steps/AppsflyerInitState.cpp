/*
 * Starts the attribution service synchronously and returns an already completed task, so the
 * sequence moves straight on.
 */
#include "bootstrap/steps/AppsflyerInitState.h"

#include <stdexcept>
#include <utility>

namespace quendle::bootstrap::steps {

AppsflyerInitState::AppsflyerInitState(
    std::shared_ptr<modules::analytics::IAppsflyerService> appsflyerService)
    : _appsflyerService(std::move(appsflyerService)) {
    if (!_appsflyerService) {
        throw std::invalid_argument("AppsflyerInitState: an attribution service is required");
    }
}

engine::async::Task<void> AppsflyerInitState::Initialize(engine::async::CancellationToken) {
    // An exception here leaves Initialize directly, before any task exists, and still ends the
    // start-up.
    _appsflyerService->Init();
    return engine::async::Task<void>::CompletedTask();
}

}  // namespace quendle::bootstrap::steps

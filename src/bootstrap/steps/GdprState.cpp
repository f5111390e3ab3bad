#include "bootstrap/steps/GdprState.h"

#include <stdexcept>
#include <utility>

namespace quendle::bootstrap::steps {

GdprState::GdprState(std::shared_ptr<modules::consent::IConsentService> consentService)
    : _consentService(std::move(consentService)) {
    if (!_consentService) {
        throw std::invalid_argument("GdprState: a consent service is required");
    }
}

engine::async::Task<void> GdprState::Initialize(
    engine::async::CancellationToken cancellationToken) {
    // The status is not looked at: ads and analytics read consent from the service later.
    (void)co_await _consentService->TryShow(false, std::move(cancellationToken));
}

}  // namespace quendle::bootstrap::steps

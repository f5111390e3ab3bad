#pragma once

#include <memory>

#include "bootstrap/abstractions/IInitialSequenceStep.h"
#include "modules/consent/IConsentService.h"

namespace quendle::bootstrap::steps {

/// Second step: gathers the player's privacy consent (the player is taken as not under the age
/// of consent). Completes when the consent operation has ended, whatever its status; the
/// consent service absorbs SDK errors and time-outs itself.
class GdprState final : public abstractions::IInitialSequenceStep {
public:
    explicit GdprState(std::shared_ptr<modules::consent::IConsentService> consentService);

    engine::async::Task<void> Initialize(
        engine::async::CancellationToken cancellationToken) override;

private:
    std::shared_ptr<modules::consent::IConsentService> _consentService;
};

}  // namespace quendle::bootstrap::steps

#pragma once

#include <memory>

#include "bootstrap/abstractions/IInitialSequenceStep.h"
#include "modules/analytics/IAppsflyerService.h"

namespace quendle::bootstrap::steps {

/// Fifth step: configures and starts the attribution SDK. Completes at once; the SDK's answers
/// come later to its listener.
class AppsflyerInitState final : public abstractions::IInitialSequenceStep {
public:
    explicit AppsflyerInitState(
        std::shared_ptr<modules::analytics::IAppsflyerService> appsflyerService);

    engine::async::Task<void> Initialize(
        engine::async::CancellationToken cancellationToken) override;

private:
    std::shared_ptr<modules::analytics::IAppsflyerService> _appsflyerService;
};

}  // namespace quendle::bootstrap::steps

#pragma once

#include <memory>
#include <optional>

#include "bootstrap/abstractions/IInitialSequenceStep.h"
#include "engine/async/CompletionSource.h"
#include "logger/ILogger.h"
#include "sdk/social/ISocialSdk.h"

namespace quendle::bootstrap::steps {

/// Third step: the social SDK. Already initialized: the app activation is reported and the
/// step completes at once. Otherwise the SDK is initialized and the step completes when it
/// reports the end of its initialization: with the app activation when it succeeded, with the
/// warning "Failed to initialize the Facebook SDK" when it did not. A failed initialization
/// does not end the start-up: nothing later needs the social SDK.
class FacebookInitState final : public abstractions::IInitialSequenceStep {
public:
    FacebookInitState(std::shared_ptr<logger::ILogger> logger,
                      std::shared_ptr<sdk::social::ISocialSdk> socialSdk);

    engine::async::Task<void> Initialize(
        engine::async::CancellationToken cancellationToken) override;

private:
    std::shared_ptr<logger::ILogger> _logger;
    std::shared_ptr<sdk::social::ISocialSdk> _socialSdk;
    std::optional<engine::async::CompletionSource<>> _initializationCompletionSource;
};

}  // namespace quendle::bootstrap::steps

#include "bootstrap/steps/FacebookInitState.h"

#include <stdexcept>
#include <utility>

namespace quendle::bootstrap::steps {

FacebookInitState::FacebookInitState(std::shared_ptr<logger::ILogger> logger,
                                     std::shared_ptr<sdk::social::ISocialSdk> socialSdk)
    : _logger(std::move(logger)), _socialSdk(std::move(socialSdk)) {
    if (!_logger || !_socialSdk) {
        throw std::invalid_argument("FacebookInitState: a logger and the social SDK are required");
    }
}

engine::async::Task<void> FacebookInitState::Initialize(engine::async::CancellationToken) {
    if (_socialSdk->IsInitialized()) {
        _socialSdk->ActivateApp();
        return engine::async::Task<void>::CompletedTask();
    }
    _initializationCompletionSource.emplace();
    // The callback holds what it needs rather than this step, so a late answer is harmless;
    // the SDK only weakly, as the SDK keeps the callback until it answers.
    std::weak_ptr<sdk::social::ISocialSdk> weakSdk = _socialSdk;
    sdk::social::ISocialSdk::InitCompleted onInitialized =
        [logger = _logger, weakSdk, completion = *_initializationCompletionSource] {
            auto source = completion;
            const auto socialSdk = weakSdk.lock();
            if (socialSdk && socialSdk->IsInitialized()) {
                socialSdk->ActivateApp();
            } else {
                // Going on without the SDK: ending the start-up here would leave the player
                // in front of the preloader for a service nothing else depends on.
                logger->Warning("Failed to initialize the Facebook SDK");
            }
            source.TrySetResult();
        };
    _socialSdk->Init(std::move(onInitialized));
    return _initializationCompletionSource->GetTask();
}

}  // namespace quendle::bootstrap::steps

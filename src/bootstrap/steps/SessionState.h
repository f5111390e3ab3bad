#pragma once

#include <memory>

#include "bootstrap/abstractions/IInitialSequenceStep.h"
#include "utils/session_tracker/ISessionService.h"

namespace quendle::bootstrap::steps {

/// First step of the start-up sequence: starts the session count (the login step reads the
/// session number). Completes at once.
class SessionState final : public abstractions::IInitialSequenceStep {
public:
    explicit SessionState(std::shared_ptr<utils::session_tracker::ISessionService> sessionService);

    engine::async::Task<void> Initialize(
        engine::async::CancellationToken cancellationToken) override;

private:
    std::shared_ptr<utils::session_tracker::ISessionService> _sessionService;
};

}  // namespace quendle::bootstrap::steps

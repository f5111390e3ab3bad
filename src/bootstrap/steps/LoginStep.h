#pragma once

#include <memory>

#include "bootstrap/abstractions/IInitialSequenceStep.h"
#include "logger/ILogger.h"
#include "modules/login_service/IQuendleLoginService.h"
#include "sdk/attribution/IAttributionSdk.h"
#include "utils/session_tracker/ISessionService.h"

namespace quendle::bootstrap::steps {

/// Sixth step: the device login to the backend, with the attribution SDK's id of this install
/// and whether this is the first session (session number 1; the session step ran before).
/// Completes when the login has ended; its success does not change the sequence (the login
/// service absorbs network failures and keeps the earlier token), it is only logged: the
/// login service itself keeps quiet about failures.
class LoginStep final : public abstractions::IInitialSequenceStep {
public:
    LoginStep(std::shared_ptr<modules::login_service::IQuendleLoginService> loginService,
              std::shared_ptr<utils::session_tracker::ISessionService> sessionService,
              std::shared_ptr<sdk::attribution::IAttributionSdk> attributionSdk,
              std::shared_ptr<logger::ILogger> logger);

    engine::async::Task<void> Initialize(
        engine::async::CancellationToken cancellationToken) override;

private:
    std::shared_ptr<modules::login_service::IQuendleLoginService> _loginService;
    std::shared_ptr<utils::session_tracker::ISessionService> _sessionService;
    std::shared_ptr<sdk::attribution::IAttributionSdk> _attributionSdk;
    std::shared_ptr<logger::ILogger> _logger;
};

}  // namespace quendle::bootstrap::steps

/*
 * Builds one login request from the session number and the attribution id, awaits it and logs the
 * outcome. Both inputs are read when Initialize runs, not in the constructor, so the session count
 * must have been started by then. A false result ends the step normally, while an exception from
 * the login call is not caught here and reaches whoever awaits the step.
 */
#include "bootstrap/steps/LoginStep.h"

#include <stdexcept>
#include <utility>

namespace quendle::bootstrap::steps {

LoginStep::LoginStep(std::shared_ptr<modules::login_service::IQuendleLoginService> loginService,
                     std::shared_ptr<utils::session_tracker::ISessionService> sessionService,
                     std::shared_ptr<sdk::attribution::IAttributionSdk> attributionSdk,
                     std::shared_ptr<logger::ILogger> logger)
    : _loginService(std::move(loginService)),
      _sessionService(std::move(sessionService)),
      _attributionSdk(std::move(attributionSdk)),
      _logger(std::move(logger)) {
    if (!_loginService || !_sessionService || !_attributionSdk || !_logger) {
        throw std::invalid_argument(
            "LoginStep: the login service, the session service, the attribution SDK and a "
            "logger are required");
    }
}

engine::async::Task<void> LoginStep::Initialize(
    engine::async::CancellationToken cancellationToken) {
    // Only the number 1 counts as first; 0 and 2 both give false.
    const bool firstSession = _sessionService->SessionNumber() == 1;
    modules::login_service::LoginInfo loginInfo(_attributionSdk->GetAttributionId(), firstSession);
    _logger->Information("Logging in to the backend (first session: {0})", firstSession);
    const bool loggedIn =
        co_await _loginService->Login(std::move(loginInfo), std::move(cancellationToken));
    if (loggedIn) {
        _logger->Information("Logged in to the backend");
    } else {
        _logger->Warning(
            "The backend login did not succeed; the game goes on with the account it has");
    }
}

}  // namespace quendle::bootstrap::steps

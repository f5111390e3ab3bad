#include "bootstrap/steps/LoginStep.h"

#include <stdexcept>
#include <utility>

namespace quendle::bootstrap::steps {

LoginStep::LoginStep(std::shared_ptr<modules::login_service::IQuendleLoginService> loginService,
                     std::shared_ptr<utils::session_tracker::ISessionService> sessionService,
                     std::shared_ptr<sdk::attribution::IAttributionSdk> attributionSdk)
    : _loginService(std::move(loginService)),
      _sessionService(std::move(sessionService)),
      _attributionSdk(std::move(attributionSdk)) {
    if (!_loginService || !_sessionService || !_attributionSdk) {
        throw std::invalid_argument(
            "LoginStep: the login service, the session service and the attribution SDK are "
            "required");
    }
}

engine::async::Task<void> LoginStep::Initialize(
    engine::async::CancellationToken cancellationToken) {
    modules::login_service::LoginInfo loginInfo(_attributionSdk->GetAttributionId(),
                                                _sessionService->SessionNumber() == 1);
    (void)co_await _loginService->Login(std::move(loginInfo), std::move(cancellationToken));
}

}  // namespace quendle::bootstrap::steps

/*
 * Both public Login overloads turn their login info into the same kind of request data and hand it
 * to the private overload, which builds the HTTP request, awaits the answer and passes its token
 * and accounts to the user update service. Flush goes through that same service to drop the token.
 * No login state is kept here, so the outcome shows only in the returned bool and in what the user
 * service was told.
 */
#include "modules/login_service/QuendleLoginService.h"

#include <stdexcept>
#include <utility>

#include "modules/login_service/LoginResponseData.h"
#include "modules/service_http/HttpResponse.h"

namespace quendle::modules::login_service {

using engine::async::CancellationToken;
using engine::async::Task;

QuendleLoginService::QuendleLoginService(
    std::shared_ptr<service_http_authorized::IAuthorizedHttpRequestService> requestService,
    std::shared_ptr<user_service::IUserUpdateService> userUpdateService,
    std::shared_ptr<service_http_authorized::AuthorizedRequestBuilder> requestBuilder,
    std::shared_ptr<const LoginSettings> loginSettings,
    std::shared_ptr<const user_service::IUserService> userService,
    std::shared_ptr<common::storage::IStorage> storage,
    std::shared_ptr<const engine::device::IDeviceInfo> deviceInfo)
    : _requestService(std::move(requestService)),
      _userUpdateService(std::move(userUpdateService)),
      _requestBuilder(std::move(requestBuilder)),
      _loginRequestDataBuilder(std::make_unique<LoginRequestDataBuilder>(
          std::move(loginSettings), std::move(userService), std::move(storage),
          std::move(deviceInfo))) {
    // Checks the members, not the parameters: those were moved from in the initializer list and
    // are null by now.
    if (!_requestService || !_userUpdateService || !_requestBuilder) {
        throw std::invalid_argument(
            "QuendleLoginService needs a request service, a user update service and a request "
            "builder");
    }
}

Task<bool> QuendleLoginService::Login(LoginInfo loginInfo, CancellationToken token) {
    // Build returns request data rather than a login info, and that type selects the private
    // overload, so this does not call itself.
    co_return co_await Login(_loginRequestDataBuilder->Build(loginInfo), std::move(token));
}

Task<bool> QuendleLoginService::Login(SocialLoginInfo loginInfo, CancellationToken token) {
    co_return co_await Login(_loginRequestDataBuilder->Build(loginInfo), std::move(token));
}

void QuendleLoginService::Flush() {
    // Only the token is reset; this call leaves the accounts alone.
    _userUpdateService->UpdateToken(std::nullopt);
}

Task<bool> QuendleLoginService::Login(
    service_http_authorized::AuthorizedHttpRequestData<LoginRequestData> data,
    CancellationToken token) {
    service_http::HttpRequest request = _requestBuilder->Build(data);
    service_http::HttpResponse<LoginResponseData> response =
        co_await _requestService->Request<LoginResponseData>(std::move(request), std::move(token));
    // Stands before the answer is unpacked, because a response can be free of errors and still
    // hold nothing to read.
    if (response.ErrorType() != service_http::ErrorType::None || !response.HasResponse()) {
        co_return false;
    }
    LoginResponseData answer = std::move(response).Response();
    _userUpdateService->UpdateToken(std::move(answer.token));
    _userUpdateService->UpdateAccounts(std::move(answer.accounts));
    co_return true;
}

}  // namespace quendle::modules::login_service

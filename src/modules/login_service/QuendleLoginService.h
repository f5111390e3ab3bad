#pragma once

#include <memory>

#include "common/storage/IStorage.h"
#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "engine/device/IDeviceInfo.h"
#include "modules/login_service/IQuendleLoginService.h"
#include "modules/login_service/IQuendleSocialLoginService.h"
#include "modules/login_service/LoginRequestData.h"
#include "modules/login_service/LoginRequestDataBuilder.h"
#include "modules/login_service/LoginSettings.h"
#include "modules/service_http_authorized/AuthorizedHttpRequestData.h"
#include "modules/service_http_authorized/AuthorizedRequestBuilder.h"
#include "modules/service_http_authorized/IAuthorizedHttpRequestService.h"
#include "modules/user_service/IUserService.h"
#include "modules/user_service/IUserUpdateService.h"

namespace quendle::modules::login_service {

/// Logs in to the backend: builds the login request (LoginRequestDataBuilder), sends it signed
/// to the login route and, when the backend accepts it, hands the answer's token and accounts
/// to the user service. A failed or cancelled login yields false and changes nothing; its error
/// is neither logged nor kept. A success answer without "data" counts as failed (it carries no
/// token). Two logins at once are not guarded against: the last to complete sets the token.
/// Main thread only.
class QuendleLoginService final : public IQuendleLoginService, public IQuendleSocialLoginService {
public:
    /// Throws std::invalid_argument when a dependency is null.
    QuendleLoginService(
        std::shared_ptr<service_http_authorized::IAuthorizedHttpRequestService> requestService,
        std::shared_ptr<user_service::IUserUpdateService> userUpdateService,
        std::shared_ptr<service_http_authorized::AuthorizedRequestBuilder> requestBuilder,
        std::shared_ptr<const LoginSettings> loginSettings,
        std::shared_ptr<const user_service::IUserService> userService,
        std::shared_ptr<common::storage::IStorage> storage,
        std::shared_ptr<const engine::device::IDeviceInfo> deviceInfo);

    engine::async::Task<bool> Login(LoginInfo loginInfo,
                                    engine::async::CancellationToken token) override;
    engine::async::Task<bool> Login(SocialLoginInfo loginInfo,
                                    engine::async::CancellationToken token) override;
    void Flush() override;

private:
    engine::async::Task<bool> Login(
        service_http_authorized::AuthorizedHttpRequestData<LoginRequestData> data,
        engine::async::CancellationToken token);

    std::shared_ptr<service_http_authorized::IAuthorizedHttpRequestService> _requestService;
    std::shared_ptr<user_service::IUserUpdateService> _userUpdateService;
    std::shared_ptr<service_http_authorized::AuthorizedRequestBuilder> _requestBuilder;
    std::unique_ptr<LoginRequestDataBuilder> _loginRequestDataBuilder;
};

}  // namespace quendle::modules::login_service

#pragma once

#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "modules/login_service/SocialLoginInfo.h"

namespace quendle::modules::login_service {

/// The login through the social network. Main thread only.
class IQuendleSocialLoginService {
public:
    virtual ~IQuendleSocialLoginService() = default;

    /// As IQuendleLoginService::Login, on the social route with the network's token.
    virtual engine::async::Task<bool> Login(SocialLoginInfo loginInfo,
                                            engine::async::CancellationToken token) = 0;
};

}  // namespace quendle::modules::login_service

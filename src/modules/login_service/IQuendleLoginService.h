#pragma once

#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "modules/login_service/LoginInfo.h"

namespace quendle::modules::login_service {

/// The device login to the backend. Main thread only.
class IQuendleLoginService {
public:
    virtual ~IQuendleLoginService() = default;

    /// Logs in with the device's identity. True when the backend accepted the login: the token
    /// and the accounts are then those of the answer. False for any failure (the earlier token
    /// and accounts stay); nothing is raised for a failure of the exchange.
    virtual engine::async::Task<bool> Login(LoginInfo loginInfo,
                                            engine::async::CancellationToken token) = 0;

    /// Forgets the token; the accounts stay.
    virtual void Flush() = 0;
};

}  // namespace quendle::modules::login_service

#pragma once

#include <optional>
#include <string>
#include <vector>

#include "modules/user_service/UserInfo.h"

namespace quendle::modules::user_service {

/// The write side of the player's backend identity, used by the login. Main thread only.
class IUserUpdateService {
public:
    virtual ~IUserUpdateService() = default;

    /// Replaces the token; absent forgets it.
    virtual void UpdateToken(std::optional<std::string> token) = 0;
    /// Replaces the accounts (no merge).
    virtual void UpdateAccounts(std::vector<UserInfo> accounts) = 0;
};

}  // namespace quendle::modules::user_service

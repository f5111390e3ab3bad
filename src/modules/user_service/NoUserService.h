#pragma once

#include <optional>
#include <string>
#include <vector>

#include "modules/user_service/IUserService.h"
#include "modules/user_service/UserInfo.h"

namespace quendle::modules::user_service {

/// Stand-in until the login and user services are built: no login has happened, so there is no
/// token and no account (the login event then carries user id 0).
class NoUserService final : public IUserService {
public:
    const std::optional<std::string>& Token() const override { return _token; }
    const std::optional<std::vector<UserInfo>>& Accounts() const override { return _accounts; }
    std::optional<UserInfo> DefaultAccount() const override { return std::nullopt; }

private:
    std::optional<std::string> _token;
    std::optional<std::vector<UserInfo>> _accounts;
};

}  // namespace quendle::modules::user_service

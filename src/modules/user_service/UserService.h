/*
 * Holds one token and one account list that the update calls replace and the getters expose
 * without copying.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "modules/user_service/IUserService.h"
#include "modules/user_service/IUserUpdateService.h"

namespace quendle::modules::user_service {

/// The in-memory holder of the player's token and accounts.
class UserService final : public IUserService, public IUserUpdateService {
public:
    // Returns a reference to the member itself, so a caller that keeps it sees later updates; copy
    // the value to keep the old one.
    const std::optional<std::string>& Token() const override { return _token; }
    const std::optional<std::vector<UserInfo>>& Accounts() const override { return _accounts; }
    std::optional<UserInfo> DefaultAccount() const override;

    void UpdateToken(std::optional<std::string> token) override;
    void UpdateAccounts(std::vector<UserInfo> accounts) override;

private:
    std::optional<std::string> _token;
    // Absent until the first UpdateAccounts; after that it stays present, even when the list is
    // empty.
    std::optional<std::vector<UserInfo>> _accounts;
};

}  // namespace quendle::modules::user_service

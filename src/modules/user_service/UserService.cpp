/*
 * Stores what the login hands over by moving it into the members, and derives the default account
 * from the stored list on each call.
 */
#include "modules/user_service/UserService.h"

#include <utility>

namespace quendle::modules::user_service {

std::optional<UserInfo> UserService::DefaultAccount() const {
    // The optional is tested first because dereferencing an absent one is undefined. No login yet
    // and a login with zero accounts give the same answer.
    if (!_accounts || _accounts->empty()) {
        return std::nullopt;
    }
    return _accounts->front();
}

void UserService::UpdateToken(std::optional<std::string> token) {
    _token = std::move(token);
}

void UserService::UpdateAccounts(std::vector<UserInfo> accounts) {
    _accounts = std::move(accounts);
}

}  // namespace quendle::modules::user_service

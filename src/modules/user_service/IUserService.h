#pragma once

#include <optional>
#include <string>
#include <vector>

#include "modules/user_service/UserInfo.h"

namespace quendle::modules::user_service {

/// The player's backend identity as the last successful login left it (read side). Held in
/// memory only; fetched anew at every start. Main thread only.
class IUserService {
public:
    virtual ~IUserService() = default;

    /// The access token for "X-API-KEY"; absent before the first login and after a flush.
    /// Never log it.
    virtual const std::optional<std::string>& Token() const = 0;
    /// The accounts of the last successful login in the order received; absent before it.
    virtual const std::optional<std::vector<UserInfo>>& Accounts() const = 0;
    /// The first account, or absent when there is none.
    virtual std::optional<UserInfo> DefaultAccount() const = 0;
};

}  // namespace quendle::modules::user_service

#pragma once

#include <boost/describe/class.hpp>
#include <string>
#include <vector>

#include "modules/user_service/UserInfo.h"

namespace quendle::modules::login_service {

/// The "data" of a successful login answer.
struct LoginResponseData {
    /// The access token for "X-API-KEY"; never logged.
    std::string token;
    std::vector<user_service::UserInfo> accounts;
};
BOOST_DESCRIBE_STRUCT(LoginResponseData, (), (token, accounts))

}  // namespace quendle::modules::login_service

#pragma once

#include <boost/describe/class.hpp>
#include <string>

namespace quendle::modules::user_service {

/// One backend account of the player, as the login answer lists it.
struct UserInfo {
    int userId = 0;
    std::string platform;
    std::string version;
    int levelsComplete = 0;
    int rareLevelsComplete = 0;
    int splitId = 0;
    /// When the backend last changed the account (ISO 8601, UTC).
    std::string updatedAt;
};
BOOST_DESCRIBE_STRUCT(UserInfo, (),
                      (userId, platform, version, levelsComplete, rareLevelsComplete, splitId,
                       updatedAt))

}  // namespace quendle::modules::user_service

#pragma once

#include <boost/describe/class.hpp>
#include <cstdint>

namespace quendle::core_game::user {

/// The player's progress, stored as field JSON under `UserConstants::UserStorageKey`:
/// {"NumberOfNextLevel":3,"ShowedTutorial3x3":true,"ShowedTutorial4x4":false,
/// "ShowedTutorial5x5":false}. Members missing from a stored text keep these defaults.
struct UserData {
    /// 0-based index into the level catalogue of the level to play next.
    std::int32_t NumberOfNextLevel = 0;
    /// Whether the tutorial of each board size has been shown automatically.
    bool ShowedTutorial3x3 = false;
    bool ShowedTutorial4x4 = false;
    bool ShowedTutorial5x5 = false;
};

BOOST_DESCRIBE_STRUCT(UserData, (),
                      (NumberOfNextLevel, ShowedTutorial3x3, ShowedTutorial4x4, ShowedTutorial5x5))

}  // namespace quendle::core_game::user

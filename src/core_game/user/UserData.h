#pragma once

#include <boost/describe/class.hpp>
#include <cstdint>
#include <map>
#include <string>

namespace quendle::core_game::user {

/// The player's progress, stored as field JSON under `UserConstants::UserStorageKey`:
/// {"NumberOfNextLevel":3,"ShowedTutorial3x3":true,"ShowedTutorial4x4":false,
/// "ShowedTutorial5x5":false,"HintsUsed":{"30":2}}. Members missing from a stored text keep
/// these defaults.
struct UserData {
    /// 0-based index into the level catalogue of the level to play next.
    std::int32_t NumberOfNextLevel = 0;
    /// Whether the tutorial of each board size has been shown automatically.
    bool ShowedTutorial3x3 = false;
    bool ShowedTutorial4x4 = false;
    bool ShowedTutorial5x5 = false;
    /// Hints taken per level: the 0-based level number as text, and how many rungs of the hint
    /// ladder were climbed there. Levels without a hint are not listed.
    std::map<std::string, std::int32_t> HintsUsed;
};

BOOST_DESCRIBE_STRUCT(UserData, (),
                      (NumberOfNextLevel, ShowedTutorial3x3, ShowedTutorial4x4, ShowedTutorial5x5,
                       HintsUsed))

}  // namespace quendle::core_game::user

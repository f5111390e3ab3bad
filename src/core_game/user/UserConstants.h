#pragma once

namespace quendle::core_game::user {

struct UserConstants {
    /// The storage key of the progress record.
    static constexpr const char* UserStorageKey = "UserData";
};

}  // namespace quendle::core_game::user

#pragma once

#include <boost/describe/class.hpp>
#include <cstdint>

namespace quendle::core_game::endless {

/// How far the player has come in the endless mode, stored as field JSON under
/// `EndlessProgress::StorageKey` ({"NextLevel":3}), apart from the catalogue's progress: a
/// preference store written before the endless mode existed simply has no such value.
struct EndlessProgress {
    static constexpr const char* StorageKey = "EndlessProgress";

    /// The endless level to play next, counted from 1.
    std::int32_t NextLevel = 1;
};

BOOST_DESCRIBE_STRUCT(EndlessProgress, (), (NextLevel))

}  // namespace quendle::core_game::endless

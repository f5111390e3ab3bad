#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace quendle::main::root_state {

/// What the win state is entered with: the zero-based number of the level just won, the whole
/// seconds spent in it and the won level's data text as the game state had it.
class WinStatePayload {
public:
    WinStatePayload(std::int32_t levelNumber, std::int32_t secondsInLevel, std::string level)
        : _levelNumber(levelNumber), _secondsInLevel(secondsInLevel), _level(std::move(level)) {}

    [[nodiscard]] std::int32_t LevelNumber() const { return _levelNumber; }
    [[nodiscard]] std::int32_t SecondsInLevel() const { return _secondsInLevel; }
    [[nodiscard]] const std::string& Level() const { return _level; }

private:
    std::int32_t _levelNumber;
    std::int32_t _secondsInLevel;
    std::string _level;
};

}  // namespace quendle::main::root_state

#pragma once

#include <cstdint>

namespace quendle::main::root_state {

/// What the game state is entered with: the zero-based number of the level to play.
class CoreStatePayload {
public:
    explicit CoreStatePayload(std::int32_t levelNumber) : _levelNumber(levelNumber) {}

    [[nodiscard]] std::int32_t LevelNumber() const { return _levelNumber; }

private:
    std::int32_t _levelNumber;
};

}  // namespace quendle::main::root_state

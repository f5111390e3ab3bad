#pragma once

#include <cstdint>

namespace quendle::main::root_state {

/// What the game state is entered with: the zero-based number of the catalogue level to play,
/// or, made by `ContinueEndless`, the endless mode at the endless level the player has reached.
class CoreStatePayload {
public:
    explicit CoreStatePayload(std::int32_t levelNumber) : _levelNumber(levelNumber) {}

    /// The endless mode, at the endless level stored as the next one.
    static CoreStatePayload ContinueEndless() {
        CoreStatePayload payload(0);
        payload._endless = true;
        return payload;
    }

    /// The catalogue level (0 in the endless mode).
    [[nodiscard]] std::int32_t LevelNumber() const { return _levelNumber; }
    [[nodiscard]] bool Endless() const { return _endless; }

private:
    std::int32_t _levelNumber;
    bool _endless = false;
};

}  // namespace quendle::main::root_state

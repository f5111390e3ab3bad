#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace quendle::main::root_state {

/// What the win state is entered with: the zero-based number of the level just won, the whole
/// seconds spent in it and the won level's data text as the game state had it; for a catalogue
/// level also whether it was the catalogue's last, for an endless level its endless index
/// (counted from 1; 0 for a catalogue level).
class WinStatePayload {
public:
    WinStatePayload(std::int32_t levelNumber, std::int32_t secondsInLevel, std::string level)
        : _levelNumber(levelNumber), _secondsInLevel(secondsInLevel), _level(std::move(level)) {}

    /// A won endless level `endlessIndex`.
    static WinStatePayload Endless(std::int32_t endlessIndex, std::int32_t secondsInLevel,
                                   std::string level) {
        WinStatePayload payload(0, secondsInLevel, std::move(level));
        payload._endlessIndex = endlessIndex;
        return payload;
    }

    /// Marks the won catalogue level as the catalogue's last one.
    WinStatePayload& LastOfCatalogue(bool last) {
        _lastOfCatalogue = last;
        return *this;
    }

    [[nodiscard]] std::int32_t LevelNumber() const { return _levelNumber; }
    [[nodiscard]] std::int32_t SecondsInLevel() const { return _secondsInLevel; }
    [[nodiscard]] const std::string& Level() const { return _level; }
    [[nodiscard]] std::int32_t EndlessIndex() const { return _endlessIndex; }
    [[nodiscard]] bool Endless() const { return _endlessIndex > 0; }
    [[nodiscard]] bool LastOfCatalogue() const { return _lastOfCatalogue; }

private:
    std::int32_t _levelNumber;
    std::int32_t _secondsInLevel;
    std::string _level;
    std::int32_t _endlessIndex = 0;
    bool _lastOfCatalogue = false;
};

}  // namespace quendle::main::root_state

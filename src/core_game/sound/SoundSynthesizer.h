#pragma once

#include <vector>

#include "core_game/sound/GameSound.h"

namespace quendle::core_game::sound {

/// Makes the game's sounds from sine tones, so no sample files ship with the game.
class SoundSynthesizer {
public:
    /// Mono samples in -1..1 at `sampleRate` (8000..192000); every sound starts and ends at
    /// silence so it never clicks. Throws std::invalid_argument for a rate out of range.
    static std::vector<float> Synthesize(GameSound sound, int sampleRate);
};

}  // namespace quendle::core_game::sound

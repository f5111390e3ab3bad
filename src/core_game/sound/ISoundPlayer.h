#pragma once

#include "core_game/sound/GameSound.h"

namespace quendle::core_game::sound {

/// Plays the game's sounds. Playing never fails: without an audio device, or with sound
/// switched off, it plays nothing. Main thread only.
class ISoundPlayer {
public:
    virtual ~ISoundPlayer() = default;

    /// Starts `sound` over whatever else plays; returns whether it was started.
    virtual bool Play(GameSound sound) = 0;
};

}  // namespace quendle::core_game::sound

#pragma once

namespace quendle::core_game::sound {

/// Whether the game plays sounds; kept across restarts. Main thread only.
class ISoundSettings {
public:
    virtual ~ISoundSettings() = default;

    virtual bool IsSoundOn() const = 0;
    virtual void SetSoundOn(bool on) = 0;
};

}  // namespace quendle::core_game::sound

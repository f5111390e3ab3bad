#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core_game/sound/ISoundPlayer.h"
#include "core_game/sound/ISoundSettings.h"
#include "logger/ILogger.h"

struct Mix_Chunk;

namespace quendle::core_game::sound {

struct MixerApi;

/// `ISoundPlayer` through SDL2_mixer. The first sound played while the settings say sound is on
/// opens SDL_mixer (`MixerApi`) and the audio device and synthesises every sound once in the
/// device's format; a game with sound off opens neither. When there is no audio device (or
/// SDL's audio or SDL_mixer cannot start) it logs that once and the player stays silent. Plays
/// only while the settings say sound is on. Owns the audio device: one player per process.
class MixerSoundPlayer final : public ISoundPlayer {
public:
    MixerSoundPlayer(std::shared_ptr<ISoundSettings> settings,
                     std::shared_ptr<logger::ILogger> logger);
    ~MixerSoundPlayer() override;
    MixerSoundPlayer(const MixerSoundPlayer&) = delete;
    MixerSoundPlayer& operator=(const MixerSoundPlayer&) = delete;

    bool Play(GameSound sound) override;

    /// Whether an audio device was opened (by a sound played with sound on).
    bool HasAudioDevice() const { return _open; }

private:
    struct Sound {
        std::vector<std::uint8_t> data;  // in the device's format; the chunk points into it
        Mix_Chunk* chunk = nullptr;
    };

    void Open();
    void Close();

    std::shared_ptr<ISoundSettings> _settings;
    std::shared_ptr<logger::ILogger> _logger;
    std::array<Sound, 4> _sounds{};
    const MixerApi* _mixer = nullptr;
    bool _opened = false;  // Open has run, whatever it found
    bool _audioSubsystem = false;
    bool _open = false;
};

}  // namespace quendle::core_game::sound

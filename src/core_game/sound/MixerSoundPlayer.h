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

/// `ISoundPlayer` through SDL2_mixer. The constructor opens the audio device and synthesises
/// every sound once in the device's format; when there is no audio device (or SDL's audio
/// cannot start) it logs that and the player stays silent. Plays only while the settings say
/// sound is on. Owns the audio device: one player per process.
class MixerSoundPlayer final : public ISoundPlayer {
public:
    MixerSoundPlayer(std::shared_ptr<ISoundSettings> settings,
                     std::shared_ptr<logger::ILogger> logger);
    ~MixerSoundPlayer() override;
    MixerSoundPlayer(const MixerSoundPlayer&) = delete;
    MixerSoundPlayer& operator=(const MixerSoundPlayer&) = delete;

    bool Play(GameSound sound) override;

    /// Whether an audio device was opened.
    bool HasAudioDevice() const { return _open; }

private:
    struct Sound {
        std::vector<std::uint8_t> data;  // in the device's format; the chunk points into it
        Mix_Chunk* chunk = nullptr;
    };

    void Close();

    std::shared_ptr<ISoundSettings> _settings;
    std::shared_ptr<logger::ILogger> _logger;
    std::array<Sound, 4> _sounds{};
    bool _audioSubsystem = false;
    bool _open = false;
};

}  // namespace quendle::core_game::sound

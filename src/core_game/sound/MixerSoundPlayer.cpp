/*
 * Turns synthesised samples into SDL_mixer chunks and plays them on request. Play refuses early
 * when sound is off, so the costly Open runs only for the first sound really wanted. Open climbs
 * in steps (library, SDL audio, device, chunks), and `_audioSubsystem` and `_open` record how far
 * it came. Close reads those two flags to undo just the steps that succeeded, which lets a failed
 * Open and the destructor share it.
 */
#include "core_game/sound/MixerSoundPlayer.h"

#include <SDL.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

#include "core_game/sound/MixerApi.h"
#include "core_game/sound/SoundSynthesizer.h"

namespace quendle::core_game::sound {
namespace {

constexpr int RequestedRate = 44100;
constexpr int RequestedChannels = 2;
constexpr int ChunkSize = 1024;
// Up to eight sounds can overlap; with all channels busy, Play returns false.
constexpr int MixChannels = 8;

constexpr GameSound AllSounds[] = {GameSound::KeyPress, GameSound::Correct, GameSound::Wrong,
                                   GameSound::Win};

/// Converts mono float samples to the device's format with SDL's converter.
std::vector<std::uint8_t> ToDeviceFormat(const std::vector<float>& mono, int rate, Uint16 format,
                                         int channels) {
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, rate, format, static_cast<Uint8>(channels), rate) <
        0) {
        return {};
    }
    const auto bytes = static_cast<int>(mono.size() * sizeof(float));
    // SDL converts in place, so the buffer must hold the largest intermediate stage: 1000 mono
    // floats are 4000 bytes, and a `len_mult` of 2 makes it 8000.
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(bytes) *
                                     static_cast<std::size_t>(cvt.len_mult));
    std::memcpy(buffer.data(), mono.data(), static_cast<std::size_t>(bytes));
    cvt.buf = buffer.data();
    cvt.len = bytes;
    if (cvt.needed != 0 && SDL_ConvertAudio(&cvt) < 0) {
        return {};
    }
    // `len_cvt` is the converted length and counts only after a conversion; otherwise the input
    // length stands.
    buffer.resize(static_cast<std::size_t>(cvt.needed != 0 ? cvt.len_cvt : bytes));
    return buffer;
}

}  // namespace

MixerSoundPlayer::MixerSoundPlayer(std::shared_ptr<ISoundSettings> settings,
                                   std::shared_ptr<logger::ILogger> logger)
    : _settings(std::move(settings)), _logger(std::move(logger)) {
    if (!_settings || !_logger) {
        throw std::invalid_argument("MixerSoundPlayer needs sound settings and a logger");
    }
}

MixerSoundPlayer::~MixerSoundPlayer() {
    Close();
}

void MixerSoundPlayer::Open() {
    // Set before any step can fail, so a machine without audio is not probed again at each sound.
    _opened = true;
    std::string error;
    _mixer = MixerApi::Load(error);
    if (_mixer == nullptr) {
        _logger->Information("No audio device, the game stays silent: {0}", error);
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        _logger->Information("No audio device, the game stays silent: {0}", SDL_GetError());
        return;
    }
    _audioSubsystem = true;
    if (_mixer->open_audio(RequestedRate, AUDIO_S16SYS, RequestedChannels, ChunkSize) != 0) {
        _logger->Information("No audio device, the game stays silent: {0}", Mix_GetError());
        // `_open` is still false here, so this only shuts down the SDL audio subsystem.
        Close();
        return;
    }
    _open = true;
    _mixer->allocate_channels(MixChannels);

    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    // Raw chunks are played without conversion, so the samples must match what the mixer reports,
    // not what was requested.
    _mixer->query_spec(&rate, &format, &channels);
    for (GameSound sound : AllSounds) {
        Sound& slot = _sounds[static_cast<std::size_t>(sound)];
        slot.data =
            ToDeviceFormat(SoundSynthesizer::Synthesize(sound, rate), rate, format, channels);
        if (!slot.data.empty()) {
            slot.chunk =
                _mixer->quick_load_raw(slot.data.data(), static_cast<Uint32>(slot.data.size()));
        }
        // A failed conversion leaves the chunk null as well; that sound stays mute while the
        // others still play.
        if (slot.chunk == nullptr) {
            _logger->Warning("Sound {0} could not be prepared: {1}", static_cast<int>(sound),
                             Mix_GetError());
        }
    }
}

bool MixerSoundPlayer::Play(GameSound sound) {
    const auto index = static_cast<std::size_t>(sound);
    if (index >= _sounds.size() || !_settings->IsSoundOn()) {
        return false;
    }
    if (!_opened) {
        Open();
    }
    if (!_open || _sounds[index].chunk == nullptr) {
        return false;
    }
    // Channel -1 takes the first free one, and 0 means no repeats.
    return _mixer->play_channel(-1, _sounds[index].chunk, 0) >= 0;
}

void MixerSoundPlayer::Close() {
    if (_open) {
        // Playback stops before the chunks and their samples go away.
        _mixer->halt_channel(-1);
        for (Sound& sound : _sounds) {
            if (sound.chunk != nullptr) {
                _mixer->free_chunk(sound.chunk);
                sound.chunk = nullptr;
            }
        }
        _mixer->close_audio();
        _open = false;
    }
    if (_audioSubsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _audioSubsystem = false;
    }
}

}  // namespace quendle::core_game::sound

#pragma once

#include <SDL_mixer.h>

#include <string>

namespace quendle::core_game::sound {

/// The SDL_mixer functions `MixerSoundPlayer` calls, taken from SDL_mixer opened at run time:
/// the program does not link it, so SDL_mixer and the codec libraries it brings along (FLAC,
/// MP3, Opus, Vorbis, MOD, MIDI; the game plays only sounds it synthesises) are mapped only
/// when the first sound plays with sound on.
struct MixerApi {
    decltype(&::Mix_OpenAudio) open_audio = nullptr;
    decltype(&::Mix_CloseAudio) close_audio = nullptr;
    decltype(&::Mix_AllocateChannels) allocate_channels = nullptr;
    decltype(&::Mix_QuerySpec) query_spec = nullptr;
    decltype(&::Mix_QuickLoad_RAW) quick_load_raw = nullptr;
    decltype(&::Mix_FreeChunk) free_chunk = nullptr;
    decltype(&::Mix_PlayChannel) play_channel = nullptr;
    decltype(&::Mix_HaltChannel) halt_channel = nullptr;

    /// The table, opened on the first call and kept for the process; null when SDL_mixer cannot
    /// be opened, and `error` then says why. Any thread.
    static const MixerApi* Load(std::string& error);
};

}  // namespace quendle::core_game::sound

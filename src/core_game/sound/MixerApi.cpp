/*
 * Looks up eight SDL_mixer functions by name in the shared library and keeps the filled table, or
 * the failed attempt, for the rest of the process.
 */
#include "core_game/sound/MixerApi.h"

#include "engine/dynlib/FunctionTable.h"

namespace quendle::core_game::sound {

namespace {

using Table = engine::dynlib::FunctionTable<MixerApi>;

Table Open() {
    return Table::Open(QUENDLE_SDL2_MIXER_LIBRARY,
                       [](engine::dynlib::SharedLibrary& library, MixerApi& api) {
                           // The chain stops at the first name that is not found, so it yields
                           // true only when all eight pointers are set.
                           return library.Take(api.open_audio, "Mix_OpenAudio") &&
                                  library.Take(api.close_audio, "Mix_CloseAudio") &&
                                  library.Take(api.allocate_channels, "Mix_AllocateChannels") &&
                                  library.Take(api.query_spec, "Mix_QuerySpec") &&
                                  library.Take(api.quick_load_raw, "Mix_QuickLoad_RAW") &&
                                  library.Take(api.free_chunk, "Mix_FreeChunk") &&
                                  library.Take(api.play_channel, "Mix_PlayChannel") &&
                                  library.Take(api.halt_channel, "Mix_HaltChannel");
                       });
}

}  // namespace

const MixerApi* MixerApi::Load(std::string& error) {
    // A local static is initialised once even when threads arrive together, and a failed opening
    // is not tried again.
    static const Table table = Open();
    return table.Get(error);
}

}  // namespace quendle::core_game::sound

#include "core_game/sound/MixerApi.h"

#include <memory>

#include "engine/dynlib/SharedLibrary.h"

namespace quendle::core_game::sound {

namespace {

struct Loaded {
    std::unique_ptr<MixerApi> api;
    std::string error;
};

Loaded Open() {
    engine::dynlib::SharedLibrary library(QUENDLE_SDL2_MIXER_LIBRARY);
    auto api = std::make_unique<MixerApi>();
    bool complete = true;
    auto take = [&](auto& slot, const char* symbol) {
        slot = library.Function<std::remove_reference_t<decltype(slot)>>(symbol);
        complete = complete && slot != nullptr;
    };
    take(api->open_audio, "Mix_OpenAudio");
    take(api->close_audio, "Mix_CloseAudio");
    take(api->allocate_channels, "Mix_AllocateChannels");
    take(api->query_spec, "Mix_QuerySpec");
    take(api->quick_load_raw, "Mix_QuickLoad_RAW");
    take(api->free_chunk, "Mix_FreeChunk");
    take(api->play_channel, "Mix_PlayChannel");
    take(api->halt_channel, "Mix_HaltChannel");
    if (!complete) {
        return {nullptr, library.Error()};
    }
    return {std::move(api), {}};
}

}  // namespace

const MixerApi* MixerApi::Load(std::string& error) {
    static const Loaded loaded = Open();
    error = loaded.error;
    return loaded.api.get();
}

}  // namespace quendle::core_game::sound

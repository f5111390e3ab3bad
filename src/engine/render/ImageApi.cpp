#include "engine/render/ImageApi.h"

#include <memory>

#include "engine/dynlib/SharedLibrary.h"

namespace quendle::engine::render {

namespace {

struct Loaded {
    std::unique_ptr<ImageApi> api;
    std::string error;
};

Loaded Open() {
    dynlib::SharedLibrary library(QUENDLE_SDL2_IMAGE_LIBRARY);
    auto api = std::make_unique<ImageApi>();
    api->load = library.Function<decltype(api->load)>("IMG_Load");
    api->save_png = library.Function<decltype(api->save_png)>("IMG_SavePNG");
    if (api->load == nullptr || api->save_png == nullptr) {
        return {nullptr, library.Error()};
    }
    return {std::move(api), {}};
}

}  // namespace

const ImageApi* ImageApi::Load(std::string& error) {
    static const Loaded loaded = Open();
    error = loaded.error;
    return loaded.api.get();
}

}  // namespace quendle::engine::render

/*
 * Opens SDL_image at run time and hands out one process-wide table of its functions.
 */
#include "engine/render/ImageApi.h"

#include "engine/dynlib/FunctionTable.h"

namespace quendle::engine::render {

namespace {

using Table = dynlib::FunctionTable<ImageApi>;

Table Open() {
    return Table::Open(
        QUENDLE_SDL2_IMAGE_LIBRARY, [](dynlib::SharedLibrary& library, ImageApi& api) {
            return library.Take(api.load, "IMG_Load") && library.Take(api.save_png, "IMG_SavePNG");
        });
}

}  // namespace

const ImageApi* ImageApi::Load(std::string& error) {
    // The local static makes Open run once, even when several threads arrive together.
    static const Table table = Open();
    return table.Get(error);
}

}  // namespace quendle::engine::render

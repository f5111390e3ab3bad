#pragma once

#include <SDL_image.h>

#include <string>

namespace quendle::engine::render {

/// The SDL_image functions the renderer calls, taken from SDL_image opened at run time: the
/// program does not link it, so SDL_image and its format libraries (PNG, JPEG, TIFF, WebP) are
/// mapped only when an image file is first read or written (a screenshot). The game's own
/// pictures are drawn, not read from files.
struct ImageApi {
    decltype(&::IMG_Load) load = nullptr;
    decltype(&::IMG_SavePNG) save_png = nullptr;

    /// The table, opened on the first call and kept for the process; null when SDL_image cannot
    /// be opened, and `error` then says why. Any thread.
    static const ImageApi* Load(std::string& error);
};

}  // namespace quendle::engine::render

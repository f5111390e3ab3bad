#include "engine/render/FontLibrary.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace quendle::engine::render {

FontLibrary::FontLibrary(std::filesystem::path directory)
    : _directory(directory.empty() ? DefaultDirectory() : std::move(directory)) {
    if (TTF_Init() != 0) {
        throw std::runtime_error(std::string("SDL_ttf cannot start: ") + TTF_GetError());
    }
}

FontLibrary::~FontLibrary() {
    _fonts.clear();
    TTF_Quit();  // reference counted by SDL_ttf, so other libraries stay usable
}

std::filesystem::path FontLibrary::DefaultDirectory() {
    if (const char* fromEnvironment = std::getenv("QUENDLE_FONT_DIR");
        fromEnvironment != nullptr && *fromEnvironment != '\0') {
        return fromEnvironment;
    }
    return QUENDLE_DEFAULT_FONT_DIR;
}

const char* FontLibrary::FileName(FontWeight weight) {
    switch (weight) {
        case FontWeight::Regular:
            return "Inter-Regular.otf";
        case FontWeight::Medium:
            return "Inter-Medium.otf";
        case FontWeight::SemiBold:
            return "Inter-SemiBold.otf";
        case FontWeight::Bold:
            return "Inter-Bold.otf";
    }
    return "Inter-Regular.otf";
}

TTF_Font* FontLibrary::Get(FontWeight weight, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    if (auto it = _fonts.find(weight); it != _fonts.end()) {
        OpenFont& open = it->second;
        if (open.pixelSize != pixelSize) {
            if (TTF_SetFontSize(open.font.get(), pixelSize) != 0) {
                throw std::runtime_error("cannot set the UI font " + std::string(FileName(weight)) +
                                         " to " + std::to_string(pixelSize) +
                                         " px: " + TTF_GetError());
            }
            open.pixelSize = pixelSize;
        }
        return open.font.get();
    }
    const std::filesystem::path file = _directory / FileName(weight);
    TtfFontPtr font(TTF_OpenFont(file.string().c_str(), pixelSize));
    if (!font) {
        throw std::runtime_error("cannot open the UI font " + file.string() + ": " +
                                 TTF_GetError() + " (set QUENDLE_FONT_DIR to the Inter folder)");
    }
    // Light hinting keeps the glyph shapes of the design while snapping them to the pixel rows.
    TTF_SetFontHinting(font.get(), TTF_HINTING_LIGHT);
    TTF_Font* raw = font.get();
    _fonts.emplace(weight, OpenFont{std::move(font), pixelSize});
    return raw;
}

}  // namespace quendle::engine::render

#pragma once

#include <filesystem>
#include <map>
#include <utility>

#include "engine/render/FontWeight.h"
#include "engine/render/SdlPointers.h"

namespace quendle::engine::render {

/// Opens the UI font (Inter) at the pixel sizes asked for and keeps each open. One per renderer;
/// main thread only.
class FontLibrary {
public:
    /// `directory` holds Inter-Regular.otf, Inter-Medium.otf, Inter-SemiBold.otf and
    /// Inter-Bold.otf. Empty means the default: the QUENDLE_FONT_DIR environment variable when
    /// set, else the folder found when the project was configured.
    explicit FontLibrary(std::filesystem::path directory = {});
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    /// The font of `weight` at `pixelSize` (clamped to 1..512). A missing font file is a
    /// configuration fault: std::runtime_error naming the file.
    TTF_Font* Get(FontWeight weight, int pixelSize);

    static std::filesystem::path DefaultDirectory();
    static const char* FileName(FontWeight weight);

private:
    std::filesystem::path _directory;
    std::map<std::pair<FontWeight, int>, TtfFontPtr> _fonts;
};

}  // namespace quendle::engine::render

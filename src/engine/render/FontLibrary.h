#pragma once

#include <cstddef>
#include <filesystem>
#include <map>

#include "engine/render/FontWeight.h"
#include "engine/render/SdlPointers.h"

namespace quendle::engine::render {

/// Opens the UI font (Inter) once per weight and sets it to the pixel size asked for. One open
/// face per weight whatever sizes the screens use: each font opened at a size of its own would
/// keep its own face and glyph cache (some 400 KB each), and the screens of a few levels ask
/// for twenty sizes. Each face reads its file through a read-only mapping of it. One per renderer;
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

    /// The font of `weight` at `pixelSize` (clamped to 1..512), until the next `Get` of the same
    /// weight sets another size: use it at once. A missing font file is a configuration fault:
    /// std::runtime_error naming the file.
    TTF_Font* Get(FontWeight weight, int pixelSize);

    static std::filesystem::path DefaultDirectory();
    static const char* FileName(FontWeight weight);

private:
    std::filesystem::path _directory;
    /// A font file mapped read-only for the life of its face, so that FreeType reads each glyph
    /// from memory instead of seeking in and reading the file.
    struct MappedFile {
        MappedFile() = default;
        explicit MappedFile(const std::filesystem::path& file);
        MappedFile(MappedFile&& other) noexcept;
        MappedFile& operator=(MappedFile&&) = delete;
        MappedFile(const MappedFile&) = delete;
        MappedFile& operator=(const MappedFile&) = delete;
        ~MappedFile();

        void* data = nullptr;  // null when the file could not be mapped
        std::size_t size = 0;
    };
    struct OpenFont {
        MappedFile file;  // outlives the face made from it
        TtfFontPtr font;
        int pixelSize = 0;  // the size it is set to
    };
    std::map<FontWeight, OpenFont> _fonts;
};

}  // namespace quendle::engine::render

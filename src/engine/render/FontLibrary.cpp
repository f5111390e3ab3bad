/*
 * Opens the font file of a weight when it is first asked for, then hands out the same face again,
 * resized when needed. The constructor starts SDL_ttf, Get maps the file and builds the face on
 * that memory, and the destructor closes the faces before SDL_ttf stops. Mapping and face are
 * stored together because the face keeps reading from the mapping while it is open.
 */
#include "engine/render/FontLibrary.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

namespace quendle::engine::render {

FontLibrary::FontLibrary(std::filesystem::path directory)
    : _directory(directory.empty() ? DefaultDirectory() : std::move(directory)) {
    if (TTF_Init() != 0) {
        throw std::runtime_error(std::string("SDL_ttf cannot start: ") + TTF_GetError());
    }
}

FontLibrary::MappedFile::MappedFile(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    struct stat status {};
    // mmap rejects a length of zero, and the size is later passed to SDL as an int. On any failure
    // `data` stays null, which sends Get to its fallback.
    if (::fstat(fd, &status) == 0 && status.st_size > 0 &&
        status.st_size <= std::numeric_limits<int>::max()) {
        // The mapping outlives the descriptor, so the file can be closed at once.
        void* mapping = ::mmap(nullptr, static_cast<std::size_t>(status.st_size), PROT_READ,
                               MAP_PRIVATE, fd, 0);
        if (mapping != MAP_FAILED) {
            data = mapping;
            size = static_cast<std::size_t>(status.st_size);
        }
    }
    ::close(fd);
}

// Emptying the source leaves one owner to unmap. The address itself does not change, so a face
// reading from it stays valid.
FontLibrary::MappedFile::MappedFile(MappedFile&& other) noexcept
    : data(std::exchange(other.data, nullptr)), size(std::exchange(other.size, 0)) {}

FontLibrary::MappedFile::~MappedFile() {
    if (data != nullptr) {
        ::munmap(data, size);
    }
}

FontLibrary::~FontLibrary() {
    // Faces must be closed while SDL_ttf is still running; left to the member's own destruction,
    // they would be closed after TTF_Quit.
    _fonts.clear();
    TTF_Quit();  // reference counted by SDL_ttf, so other libraries stay usable
}

std::filesystem::path FontLibrary::DefaultDirectory() {
    // A variable that is set but empty counts as not set.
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
            // Recorded only after success, so a failed resize is tried again on the next call.
            open.pixelSize = pixelSize;
        }
        return open.font.get();
    }
    const std::filesystem::path file = _directory / FileName(weight);
    MappedFile mapped(file);
    // A file that cannot be mapped is opened as a file: SDL_ttf then says what is wrong with it.
    TtfFontPtr font(
        mapped.data != nullptr
            ? TTF_OpenFontRW(SDL_RWFromConstMem(mapped.data, static_cast<int>(mapped.size)), 1,
                             pixelSize)
            : TTF_OpenFont(file.string().c_str(), pixelSize));
    if (!font) {
        throw std::runtime_error("cannot open the UI font " + file.string() + ": " +
                                 TTF_GetError() + " (set QUENDLE_FONT_DIR to the Inter folder)");
    }
    // Light hinting keeps the glyph shapes of the design while snapping them to the pixel rows.
    TTF_SetFontHinting(font.get(), TTF_HINTING_LIGHT);
    TTF_Font* raw = font.get();
    // Members are destroyed in reverse order, so the font closes before its file is unmapped.
    _fonts.emplace(weight, OpenFont{std::move(mapped), std::move(font), pixelSize});
    return raw;
}

}  // namespace quendle::engine::render

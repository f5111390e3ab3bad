#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/render/Color.h"
#include "engine/render/SdlPointers.h"

namespace quendle::engine::render {

/// A picture in memory (32-bit ARGB), independent of any renderer: asset loading can make one
/// before a window exists, and each renderer turns it into its own texture on first use and
/// drops that texture when the last owner lets the bitmap go. Shared by the images that show it.
class Bitmap {
public:
    /// Loads a PNG (or any format SDL_image reads; SDL_image is opened on the first load, see
    /// `ImageApi`). A missing or unreadable file is an outcome,
    /// not a fault: nullptr, with the reason in `error` when given.
    static std::shared_ptr<Bitmap> Load(const std::filesystem::path& path,
                                        std::string* error = nullptr);
    /// A picture of `width` x `height` whose pixel (x, y) is `pixel(x, y)`.
    static std::shared_ptr<Bitmap> Generate(int width, int height,
                                            const std::function<Color(int x, int y)>& pixel);

    explicit Bitmap(SdlSurfacePtr surface);

    [[nodiscard]] int Width() const { return _surface->w; }
    [[nodiscard]] int Height() const { return _surface->h; }
    /// Unique per bitmap for the life of the process (renderers key their textures by it).
    [[nodiscard]] std::uint64_t Id() const { return _id; }
    [[nodiscard]] SDL_Surface* Surface() const { return _surface.get(); }

private:
    SdlSurfacePtr _surface;
    std::uint64_t _id;
};

}  // namespace quendle::engine::render

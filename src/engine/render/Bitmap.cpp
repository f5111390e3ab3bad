/*
 * Makes bitmaps from an image file or from a function called for each pixel, both as 32-bit
 * ARGB8888 surfaces that the Bitmap then owns. Load reports failure with null and an optional
 * message, while Generate and the constructor throw.
 */
#include "engine/render/Bitmap.h"

#include <atomic>
#include <stdexcept>

#include "engine/render/ImageApi.h"

namespace quendle::engine::render {

namespace {
// Counts from 1, so 0 is not handed out at the start; atomic, so bitmaps made on different threads
// get different ids.
std::atomic<std::uint64_t> nextBitmapId{1};
}

Bitmap::Bitmap(SdlSurfacePtr surface) : _surface(std::move(surface)), _id(nextBitmapId++) {
    if (!_surface) {
        throw std::invalid_argument("Bitmap needs a surface");
    }
}

std::shared_ptr<Bitmap> Bitmap::Load(const std::filesystem::path& path, std::string* error) {
    std::string unavailable;
    const ImageApi* image = ImageApi::Load(unavailable);
    // A missing image library leaves `loaded` empty too, so both failures share one branch and
    // differ only in the message.
    SdlSurfacePtr loaded(image != nullptr ? image->load(path.string().c_str()) : nullptr);
    if (!loaded) {
        if (error != nullptr) {
            *error = "cannot load image " + path.string() + ": " +
                     (image != nullptr ? IMG_GetError() : unavailable);
        }
        return nullptr;
    }
    SdlSurfacePtr converted(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!converted) {
        if (error != nullptr) {
            *error = "cannot convert image " + path.string() + ": " + SDL_GetError();
        }
        return nullptr;
    }
    return std::make_shared<Bitmap>(std::move(converted));
}

std::shared_ptr<Bitmap> Bitmap::Generate(int width, int height,
                                         const std::function<Color(int x, int y)>& pixel) {
    SdlSurfacePtr surface(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) {
        throw std::runtime_error(std::string("cannot create a bitmap: ") + SDL_GetError());
    }
    auto* row = static_cast<std::uint8_t*>(surface->pixels);
    // Steps by the pitch, in bytes, since a row may be padded beyond width * 4.
    for (int y = 0; y < height; ++y, row += surface->pitch) {
        auto* px = reinterpret_cast<std::uint32_t*>(row);
        for (int x = 0; x < width; ++x) {
            const Color c = pixel(x, y);
            // Alpha 255, red 16, green 32 and blue 48 pack to 0xFF102030.
            px[x] = (std::uint32_t{c.A8()} << 24U) | (std::uint32_t{c.R8()} << 16U) |
                    (std::uint32_t{c.G8()} << 8U) | std::uint32_t{c.B8()};
        }
    }
    return std::make_shared<Bitmap>(std::move(surface));
}

}  // namespace quendle::engine::render

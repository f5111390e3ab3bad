#pragma once

#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/Bitmap.h"

namespace quendle::core_game::screen::testing {

/// How two pictures of the same size differ: a pixel differs when one of its channels (red,
/// green, blue) differs by more than the tolerance given to Compare.
struct PictureDifference {
    bool sameSize = false;
    /// The pixels compared.
    std::int64_t pixels = 0;
    std::int64_t differing = 0;
    /// The largest channel difference of any pixel (0..255).
    int largest = 0;

    double DifferingShare() const {
        return pixels == 0 ? 0.0 : static_cast<double>(differing) / static_cast<double>(pixels);
    }
};

inline std::uint32_t PixelAt(const engine::render::Bitmap& picture, int x, int y) {
    const SDL_Surface* surface = picture.Surface();
    const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
    return reinterpret_cast<const std::uint32_t*>(row)[x];
}

/// The largest difference of the red, green and blue channels of two ARGB pixels.
inline int ChannelDifference(std::uint32_t a, std::uint32_t b) {
    int largest = 0;
    for (unsigned shift : {16U, 8U, 0U}) {
        const int difference = std::abs(static_cast<int>((a >> shift) & 0xFFU) -
                                        static_cast<int>((b >> shift) & 0xFFU));
        largest = std::max(largest, difference);
    }
    return largest;
}

/// A rectangle of pixels: x in [left, right), y in [top, bottom).
struct PixelBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

/// Compares two pictures (Bitmap::Load gives ARGB) pixel by pixel, leaving out the pixels of
/// `skipped`.
inline PictureDifference Compare(const engine::render::Bitmap& expected,
                                 const engine::render::Bitmap& actual, int tolerance,
                                 PixelBox skipped = {}) {
    PictureDifference result;
    result.sameSize = expected.Width() == actual.Width() && expected.Height() == actual.Height();
    if (!result.sameSize) {
        return result;
    }
    for (int y = 0; y < expected.Height(); ++y) {
        for (int x = 0; x < expected.Width(); ++x) {
            if (skipped.Contains(x, y)) {
                continue;
            }
            ++result.pixels;
            const int difference =
                ChannelDifference(PixelAt(expected, x, y), PixelAt(actual, x, y));
            result.largest = std::max(result.largest, difference);
            if (difference > tolerance) {
                ++result.differing;
            }
        }
    }
    return result;
}

/// Writes a picture for review of where two pictures of the same size differ: the expected
/// picture faded, with every differing pixel (outside `skipped`) in red. An error text, or
/// empty.
inline std::string WriteDifference(const engine::render::Bitmap& expected,
                                   const engine::render::Bitmap& actual, int tolerance,
                                   PixelBox skipped, const std::filesystem::path& file) {
    const auto picture =
        engine::render::Bitmap::Generate(expected.Width(), expected.Height(), [&](int x, int y) {
            const std::uint32_t a = PixelAt(expected, x, y);
            if (!skipped.Contains(x, y) &&
                ChannelDifference(a, PixelAt(actual, x, y)) > tolerance) {
                return engine::render::Color::FromRgba8(255, 0, 0);
            }
            auto faded = [a](unsigned shift) {
                return 160 + static_cast<int>((a >> shift) & 0xFFU) * 95 / 255;
            };
            return engine::render::Color::FromRgba8(faded(16U), faded(8U), faded(0U));
        });
    if (IMG_SavePNG(picture->Surface(), file.string().c_str()) != 0) {
        return "cannot write " + file.string() + ": " + IMG_GetError();
    }
    return {};
}

}  // namespace quendle::core_game::screen::testing

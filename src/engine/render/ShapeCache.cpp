/*
 * Makes the antialiased corner pictures and hands them out by kind and size. Get turns the sizes
 * into an integer key and looks it up. On a miss it asks CornerSize for the picture's extent,
 * fills each pixel from Coverage, turns the picture into a texture when there is an SDL renderer,
 * and stores the result. The map and the recency list hold the same keys and must change together,
 * with the byte total following them. Trim runs last, so a new patch is counted before older ones
 * go.
 */
#include "engine/render/ShapeCache.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace quendle::engine::render {

namespace {

// Rounds to the nearest quarter pixel, with negative sizes becoming 0: 2.6 gives 10, which
// Unquantise turns back into 2.5.
int Quantise(float v) {
    return static_cast<int>(std::lround(std::max(0.0F, v) * 4.0F));
}
float Unquantise(int q) {
    return static_cast<float>(q) / 4.0F;
}

/// Signed distance from (px, py) to a rounded rectangle [x0, x1] x [y0, y1] of corner radius r
/// (negative inside).
float RoundedRectDistance(float px, float py, float x0, float y0, float x1, float y1, float r) {
    const float cx = (x0 + x1) * 0.5F;
    const float cy = (y0 + y1) * 0.5F;
    const float hx = (x1 - x0) * 0.5F - r;
    const float hy = (y1 - y0) * 0.5F - r;
    // The half extents were shrunk by r, so both offsets are positive only in a corner zone, where
    // the distance is measured from the centre of the corner's circle.
    const float qx = std::abs(px - cx) - hx;
    const float qy = std::abs(py - cy) - hy;
    const float ox = std::max(qx, 0.0F);
    const float oy = std::max(qy, 0.0F);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0F) - r;
}

float PixelCoverage(float signedDistance) {
    return std::clamp(0.5F - signedDistance, 0.0F, 1.0F);
}

float SmoothStep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0F, 1.0F);
    return t * t * (3.0F - 2.0F * t);
}

}  // namespace

int ShapeCache::CornerSize(Kind kind, float radius, float thickness, float blur) {
    switch (kind) {
        case Kind::Fill:
            return std::max(1, static_cast<int>(std::ceil(radius)));
        case Kind::Stroke:
            return std::max(1, static_cast<int>(std::ceil(std::max(radius, thickness))));
        case Kind::Shadow:
            // The picture needs a margin of blur outside the edge, and inside it room for the
            // curve or the inward fade, whichever is larger: radius 8 and blur 4 give 12, a 25
            // pixel wide picture.
            return std::max(1, static_cast<int>(std::ceil(blur + std::max(radius, blur))));
    }
    return 1;
}

float ShapeCache::Coverage(Kind kind, int corner, float radius, float thickness, float blur,
                           float x, float y) {
    const float size = static_cast<float>(2 * corner + 1);
    const float px = x + 0.5F;
    const float py = y + 0.5F;
    switch (kind) {
        case Kind::Fill:
            return PixelCoverage(RoundedRectDistance(px, py, 0, 0, size, size, radius));
        case Kind::Stroke: {
            const float outer =
                PixelCoverage(RoundedRectDistance(px, py, 0, 0, size, size, radius));
            // Reducing the radius by the thickness keeps both curves concentric; once the
            // thickness reaches the radius, the inner corner is square.
            const float inner = PixelCoverage(
                RoundedRectDistance(px, py, thickness, thickness, size - thickness,
                                    size - thickness, std::max(0.0F, radius - thickness)));
            return std::clamp(outer - inner, 0.0F, 1.0F);
        }
        case Kind::Shadow: {
            // The shape is inset by blur so that its outward fade fits in the picture; alpha is
            // 0.5 on the edge itself.
            const float d =
                RoundedRectDistance(px, py, blur, blur, size - blur, size - blur, radius);
            return 1.0F - SmoothStep(-blur, blur, d);
        }
    }
    return 0.0F;
}

ShapeCache::Patch ShapeCache::Get(Kind kind, float radius, float thickness, float blur) {
    const int qr = Quantise(radius);
    // Sizes a kind doesn't use become 0 in the key, so they cannot split equal patches.
    const int qt = kind == Kind::Stroke ? Quantise(thickness) : 0;
    const int qb = kind == Kind::Shadow ? Quantise(blur) : 0;
    const auto key = std::make_tuple(kind, qr, qt, qb);
    if (auto it = _patches.find(key); it != _patches.end()) {
        // Splicing moves the node without invalidating the stored iterator.
        _recent.splice(_recent.begin(), _recent, it->second.use);
        return {it->second.surface.get(), it->second.texture.get(), it->second.corner};
    }
    // Drawing from the quantised sizes makes the picture depend on the key alone, not on which
    // request came first.
    const float r = Unquantise(qr);
    const float t = Unquantise(qt);
    const float b = Unquantise(qb);
    const int k = CornerSize(kind, r, t, b);
    const int size = 2 * k + 1;
    SdlSurfacePtr surface(
        SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) {
        throw std::runtime_error(std::string("cannot create a shape picture: ") + SDL_GetError());
    }
    for (int y = 0; y < size; ++y) {
        auto* row =
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                             static_cast<std::ptrdiff_t>(y) * surface->pitch);
        for (int x = 0; x < size; ++x) {
            const float alpha =
                Coverage(kind, k, r, t, b, static_cast<float>(x), static_cast<float>(y));
            const auto a = static_cast<std::uint32_t>(std::lround(alpha * 255.0F));
            row[x] = (a << 24U) | 0x00FFFFFFU;
        }
    }
    SdlTexturePtr texture;
    if (_renderer != nullptr) {
        texture.reset(SDL_CreateTextureFromSurface(_renderer, surface.get()));
        if (!texture) {
            throw std::runtime_error(std::string("cannot create a shape texture: ") +
                                     SDL_GetError());
        }
        SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
        // The texture holds the picture now; only the software rasteriser reads the surface.
        surface.reset();
    }
    const Patch patch{surface.get(), texture.get(), k};
    const std::size_t bytes = static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4U;
    // Must precede the emplace, which stores begin() as this entry's place in the list.
    _recent.push_front(key);
    _patches.emplace(key, Entry{std::move(surface), std::move(texture), k, bytes, _recent.begin()});
    _bytes += bytes;
    ++_rasterisations;
    _rasterisedBytes += bytes;
    Trim(key);
    return patch;
}

void ShapeCache::Trim(const Key& keep) {
    // The kept key is at the front, so reaching it means nothing older is left, even if the total
    // is still over budget.
    while (_bytes > _budgetBytes && !_recent.empty() && _recent.back() != keep) {
        const auto it = _patches.find(_recent.back());
        _bytes -= it->second.bytes;
        _patches.erase(it);
        _recent.pop_back();
    }
}

}  // namespace quendle::engine::render

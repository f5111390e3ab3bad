#include "engine/render/Renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace quendle::engine::render {

using geometry::Affine2D;
using geometry::Rect;
using geometry::Vector2;

namespace {

std::atomic<std::uint64_t> nextRendererId{1};

int RoundToInt(float v) {
    return static_cast<int>(std::lround(v));
}

}  // namespace

Renderer::Renderer(SdlRendererPtr renderer, SdlSurfacePtr surface, RendererKind kind,
                   std::filesystem::path fontDirectory)
    : _surface(std::move(surface)),
      _renderer(std::move(renderer)),
      _kind(kind),
      _id(nextRendererId++),
      _fonts(std::move(fontDirectory)),
      _shapes(_renderer.get()) {
    SDL_SetRenderDrawBlendMode(_renderer.get(), SDL_BLENDMODE_BLEND);
}

Renderer::~Renderer() = default;

std::unique_ptr<Renderer> Renderer::CreateForWindow(SDL_Window* window, RendererKind kind,
                                                    bool vsync,
                                                    std::filesystem::path fontDirectory) {
    const Uint32 vsyncFlag = vsync ? static_cast<Uint32>(SDL_RENDERER_PRESENTVSYNC) : 0U;
    SdlRendererPtr renderer;
    RendererKind actual = kind;
    if (kind == RendererKind::Accelerated) {
        renderer.reset(SDL_CreateRenderer(
            window, -1, static_cast<Uint32>(SDL_RENDERER_ACCELERATED) | vsyncFlag));
        if (!renderer) {
            actual = RendererKind::Software;
        }
    }
    if (!renderer) {
        renderer.reset(
            SDL_CreateRenderer(window, -1, static_cast<Uint32>(SDL_RENDERER_SOFTWARE) | vsyncFlag));
    }
    if (!renderer) {
        throw std::runtime_error(std::string("cannot create a renderer: ") + SDL_GetError());
    }
    return std::unique_ptr<Renderer>(
        new Renderer(std::move(renderer), nullptr, actual, std::move(fontDirectory)));
}

std::unique_ptr<Renderer> Renderer::CreateOffscreen(int width, int height,
                                                    std::filesystem::path fontDirectory) {
    SdlSurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height),
                                                         32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) {
        throw std::runtime_error(std::string("cannot create an offscreen surface: ") +
                                 SDL_GetError());
    }
    SdlRendererPtr renderer(SDL_CreateSoftwareRenderer(surface.get()));
    if (!renderer) {
        throw std::runtime_error(std::string("cannot create the software renderer: ") +
                                 SDL_GetError());
    }
    return std::unique_ptr<Renderer>(new Renderer(
        std::move(renderer), std::move(surface), RendererKind::Software, std::move(fontDirectory)));
}

int Renderer::OutputWidth() const {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(_renderer.get(), &w, &h);
    return w;
}

int Renderer::OutputHeight() const {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(_renderer.get(), &w, &h);
    return h;
}

void Renderer::ResizeOffscreen(int width, int height) {
    if (!_surface) {
        throw std::logic_error("Renderer::ResizeOffscreen is for offscreen renderers only");
    }
    if (_surface->w == width && _surface->h == height) {
        return;
    }
    SdlSurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height),
                                                         32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) {
        throw std::runtime_error(std::string("cannot resize the offscreen surface: ") +
                                 SDL_GetError());
    }
    // Textures belong to the old renderer: drop them before it goes.
    _bitmaps.clear();
    _shapes = ShapeCache(nullptr);
    _renderer.reset();
    _renderer.reset(SDL_CreateSoftwareRenderer(surface.get()));
    if (!_renderer) {
        throw std::runtime_error(std::string("cannot create the software renderer: ") +
                                 SDL_GetError());
    }
    _surface = std::move(surface);
    _shapes = ShapeCache(_renderer.get());
    SDL_SetRenderDrawBlendMode(_renderer.get(), SDL_BLENDMODE_BLEND);
    _id = nextRendererId++;  // text textures of the old renderer are now stale
}

void Renderer::BeginFrame(Color clear) {
    _stats.drawCalls = 0;
    _stats.textRenders = 0;
    _clips.clear();
    SDL_RenderSetClipRect(_renderer.get(), nullptr);
    SDL_SetRenderDrawColor(_renderer.get(), clear.R8(), clear.G8(), clear.B8(), 255);
    SDL_RenderClear(_renderer.get());
    // Bitmaps nobody holds any more give their textures back.
    for (auto it = _bitmaps.begin(); it != _bitmaps.end();) {
        it = it->second.bitmap.expired() ? _bitmaps.erase(it) : std::next(it);
    }
}

void Renderer::Present() {
    SDL_RenderPresent(_renderer.get());
    ++_stats.framesPresented;
}

void Renderer::PushClip(const Rect& pixels) {
    Rect clip = pixels;
    if (!_clips.empty()) {
        clip = clip.Intersect(_clips.back());
    }
    _clips.push_back(clip);
    ApplyClip();
}

void Renderer::PopClip() {
    if (_clips.empty()) {
        throw std::logic_error("Renderer::PopClip without a matching PushClip");
    }
    _clips.pop_back();
    ApplyClip();
}

std::optional<Rect> Renderer::CurrentClip() const {
    if (_clips.empty()) {
        return std::nullopt;
    }
    return _clips.back();
}

void Renderer::ApplyClip() {
    if (_clips.empty()) {
        SDL_RenderSetClipRect(_renderer.get(), nullptr);
        return;
    }
    const Rect& c = _clips.back();
    const int x0 = RoundToInt(c.Left());
    const int y0 = RoundToInt(c.Top());
    SDL_Rect r{x0, y0, std::max(0, RoundToInt(c.Right()) - x0),
               std::max(0, RoundToInt(c.Bottom()) - y0)};
    SDL_RenderSetClipRect(_renderer.get(), &r);
}

Renderer::PixelRect Renderer::Snap(const Affine2D& toPixels, const Rect& local) {
    const Vector2 p0 = toPixels.Apply({local.Left(), local.Top()});
    const Vector2 p1 = toPixels.Apply({local.Right(), local.Bottom()});
    return {RoundToInt(std::min(p0.x, p1.x)), RoundToInt(std::min(p0.y, p1.y)),
            RoundToInt(std::max(p0.x, p1.x)), RoundToInt(std::max(p0.y, p1.y))};
}

void Renderer::SetColor(Color color) {
    SDL_SetRenderDrawColor(_renderer.get(), color.R8(), color.G8(), color.B8(), color.A8());
    // Opaque fills need no blending, which makes them plain memory fills in software.
    SDL_SetRenderDrawBlendMode(_renderer.get(),
                               color.A8() == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

void Renderer::FillPixels(int x, int y, int w, int h) {
    if (w <= 0 || h <= 0) {
        return;
    }
    SDL_Rect r{x, y, w, h};
    SDL_RenderFillRect(_renderer.get(), &r);
    ++_stats.drawCalls;
}

void Renderer::Tint(SDL_Texture* texture, Color color) {
    SDL_SetTextureColorMod(texture, color.R8(), color.G8(), color.B8());
    SDL_SetTextureAlphaMod(texture, color.A8());
}

void Renderer::Blit(SDL_Texture* texture, const SDL_Rect& src, int x, int y, int w, int h) {
    if (w <= 0 || h <= 0 || src.w <= 0 || src.h <= 0) {
        return;
    }
    SDL_Rect dst{x, y, w, h};
    SDL_RenderCopy(_renderer.get(), texture, &src, &dst);
    ++_stats.drawCalls;
}

void Renderer::FillRect(const Affine2D& toPixels, const Rect& local, Color color) {
    if (color.A8() == 0) {
        return;
    }
    if (!toPixels.IsAxisAligned()) {
        Geometry(toPixels, local, 0.0F, {{-0.5F, 1.0F}, {0.5F, 0.0F}}, color, true);
        return;
    }
    const PixelRect r = Snap(toPixels, local);
    SetColor(color);
    FillPixels(r.x0, r.y0, r.Width(), r.Height());
}

void Renderer::FillRoundedRect(const Affine2D& toPixels, const Rect& local, float radius,
                               Color color) {
    if (color.A8() == 0 || local.IsEmpty()) {
        return;
    }
    radius = std::clamp(radius, 0.0F, std::min(local.width, local.height) * 0.5F);
    if (!toPixels.IsAxisAligned()) {
        Geometry(toPixels, local, radius, {{-0.5F, 1.0F}, {0.5F, 0.0F}}, color, true);
        return;
    }
    const PixelRect r = Snap(toPixels, local);
    const int w = r.Width();
    const int h = r.Height();
    if (w <= 0 || h <= 0) {
        return;
    }
    float rp = radius * std::min(toPixels.a, toPixels.d);
    rp = std::min(rp, static_cast<float>(std::min(w, h) / 2));
    if (rp < 0.5F) {
        SetColor(color);
        FillPixels(r.x0, r.y0, w, h);
        return;
    }
    const ShapeCache::Patch patch = _shapes.Get(ShapeCache::Kind::Fill, rp, 0, 0);
    const int k = patch.corner;
    Tint(patch.texture, color);
    Blit(patch.texture, {0, 0, k, k}, r.x0, r.y0, k, k);
    Blit(patch.texture, {k + 1, 0, k, k}, r.x1 - k, r.y0, k, k);
    Blit(patch.texture, {0, k + 1, k, k}, r.x0, r.y1 - k, k, k);
    Blit(patch.texture, {k + 1, k + 1, k, k}, r.x1 - k, r.y1 - k, k, k);
    // The straight parts of a filled shape are solid: plain fills are cheaper than blits.
    SetColor(color);
    FillPixels(r.x0 + k, r.y0, w - 2 * k, k);
    FillPixels(r.x0 + k, r.y1 - k, w - 2 * k, k);
    FillPixels(r.x0, r.y0 + k, w, h - 2 * k);
}

void Renderer::NinePatchEdges(const ShapeCache::Patch& patch, const PixelRect& r, bool withCentre) {
    const int k = patch.corner;
    const int w = r.Width();
    const int h = r.Height();
    SDL_Texture* t = patch.texture;
    Blit(t, {0, 0, k, k}, r.x0, r.y0, k, k);
    Blit(t, {k + 1, 0, k, k}, r.x1 - k, r.y0, k, k);
    Blit(t, {0, k + 1, k, k}, r.x0, r.y1 - k, k, k);
    Blit(t, {k + 1, k + 1, k, k}, r.x1 - k, r.y1 - k, k, k);
    Blit(t, {k, 0, 1, k}, r.x0 + k, r.y0, w - 2 * k, k);
    Blit(t, {k, k + 1, 1, k}, r.x0 + k, r.y1 - k, w - 2 * k, k);
    Blit(t, {0, k, k, 1}, r.x0, r.y0 + k, k, h - 2 * k);
    Blit(t, {k + 1, k, k, 1}, r.x1 - k, r.y0 + k, k, h - 2 * k);
    if (withCentre) {
        Blit(t, {k, k, 1, 1}, r.x0 + k, r.y0 + k, w - 2 * k, h - 2 * k);
    }
}

void Renderer::StrokeRoundedRect(const Affine2D& toPixels, const Rect& local, float radius,
                                 float thickness, Color color) {
    if (color.A8() == 0 || local.IsEmpty() || thickness <= 0.0F) {
        return;
    }
    radius = std::clamp(radius, 0.0F, std::min(local.width, local.height) * 0.5F);
    if (thickness * 2.0F >= std::min(local.width, local.height)) {
        FillRoundedRect(toPixels, local, radius, color);
        return;
    }
    if (!toPixels.IsAxisAligned()) {
        const float s = std::sqrt(std::abs(toPixels.Determinant()));
        const float tp = thickness * s;
        Geometry(toPixels, local, radius,
                 {{-tp - 0.5F, 0.0F}, {-tp + 0.5F, 1.0F}, {-0.5F, 1.0F}, {0.5F, 0.0F}}, color,
                 false);
        return;
    }
    const PixelRect r = Snap(toPixels, local);
    const float scale = std::min(toPixels.a, toPixels.d);
    const float half = static_cast<float>(std::min(r.Width(), r.Height()) / 2);
    const float rp = std::min(radius * scale, half);
    const float tp = std::min(thickness * scale, half);
    const ShapeCache::Patch patch = _shapes.Get(ShapeCache::Kind::Stroke, rp, tp, 0);
    if (2 * patch.corner > std::min(r.Width(), r.Height())) {
        FillRoundedRect(toPixels, local, radius, color);
        return;
    }
    Tint(patch.texture, color);
    NinePatchEdges(patch, r, false);
}

void Renderer::DrawShadow(const Affine2D& toPixels, const Rect& local, float radius, float blur,
                          Color color, bool centreCovered) {
    if (color.A8() == 0 || local.IsEmpty()) {
        return;
    }
    radius = std::clamp(radius, 0.0F, std::min(local.width, local.height) * 0.5F);
    if (!toPixels.IsAxisAligned()) {
        const float s = std::sqrt(std::abs(toPixels.Determinant()));
        Geometry(toPixels, local, radius, {{-blur * s, 1.0F}, {blur * s, 0.0F}}, color,
                 !centreCovered);
        return;
    }
    const float scale = std::min(toPixels.a, toPixels.d);
    const PixelRect inner = Snap(toPixels, local);
    const float bp = std::max(0.5F, blur * scale);
    const int b = static_cast<int>(std::ceil(bp));
    const PixelRect outer{inner.x0 - b, inner.y0 - b, inner.x1 + b, inner.y1 + b};
    const float rp =
        std::min(radius * scale, static_cast<float>(std::min(inner.Width(), inner.Height()) / 2));
    const ShapeCache::Patch patch =
        _shapes.Get(ShapeCache::Kind::Shadow, rp, 0, static_cast<float>(b));
    if (2 * patch.corner > std::min(outer.Width(), outer.Height())) {
        // Too small for its blur to have straight edges: one stretched patch is close enough.
        Tint(patch.texture, color);
        const int size = 2 * patch.corner + 1;
        Blit(patch.texture, {0, 0, size, size}, outer.x0, outer.y0, outer.Width(), outer.Height());
        return;
    }
    Tint(patch.texture, color);
    NinePatchEdges(patch, outer, !centreCovered);
}

void Renderer::Geometry(const Affine2D& toPixels, const Rect& local, float radius,
                        const std::vector<std::pair<float, float>>& rings, Color color,
                        bool fillInner) {
    // Rings of the rounded rectangle grown by each offset (in pixels), joined by triangle
    // strips whose vertex alphas make the feathered, antialiased edge.
    const float pixelScale = std::max(1e-6F, std::sqrt(std::abs(toPixels.Determinant())));
    const float radiusPixels = radius * pixelScale;
    const int segments = std::clamp(static_cast<int>(std::ceil(radiusPixels / 3.0F)) + 2, 2, 12);
    const int perRing = 4 * (segments + 1);
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(static_cast<std::size_t>(perRing) * rings.size() + 1);
    const Vector2 centres[4] = {{local.Right(), local.Top()},
                                {local.Right(), local.Bottom()},
                                {local.Left(), local.Bottom()},
                                {local.Left(), local.Top()}};
    const float startAngles[4] = {-90.0F, 0.0F, 90.0F, 180.0F};
    const float signX[4] = {-1, -1, 1, 1};
    const float signY[4] = {1, -1, -1, 1};
    for (const auto& [offsetPixels, alpha] : rings) {
        const float offset = offsetPixels / pixelScale;
        const float r = std::max(0.0F, radius + offset);
        SDL_Color c{color.R8(), color.G8(), color.B8(), Color::ToByte(color.a * alpha)};
        for (int corner = 0; corner < 4; ++corner) {
            // Growing by `offset` keeps the corner centres and changes the radius; shrinking
            // past the radius moves the (now sharp) corner inward instead.
            const float inset = std::max(radius, -offset);
            const float cx = centres[corner].x + signX[corner] * inset;
            const float cy = centres[corner].y + signY[corner] * inset;
            for (int i = 0; i <= segments; ++i) {
                const float angle = (startAngles[corner] +
                                     90.0F * static_cast<float>(i) / static_cast<float>(segments)) *
                                    std::numbers::pi_v<float> / 180.0F;
                const Vector2 px =
                    toPixels.Apply({cx + std::cos(angle) * r, cy + std::sin(angle) * r});
                vertices.push_back(SDL_Vertex{{px.x, px.y}, c, {0, 0}});
            }
        }
    }
    std::vector<int> indices;
    for (std::size_t ring = 0; ring + 1 < rings.size(); ++ring) {
        const int a0 = static_cast<int>(ring) * perRing;
        const int b0 = a0 + perRing;
        for (int i = 0; i < perRing; ++i) {
            const int j = (i + 1) % perRing;
            indices.insert(indices.end(), {a0 + i, a0 + j, b0 + i, a0 + j, b0 + j, b0 + i});
        }
    }
    if (fillInner) {
        const Vector2 mid = toPixels.Apply(local.Center());
        SDL_Color c{color.R8(), color.G8(), color.B8(), Color::ToByte(color.a * rings[0].second)};
        const int centre = static_cast<int>(vertices.size());
        vertices.push_back(SDL_Vertex{{mid.x, mid.y}, c, {0, 0}});
        for (int i = 0; i < perRing; ++i) {
            indices.insert(indices.end(), {centre, i, (i + 1) % perRing});
        }
    }
    SDL_SetRenderDrawBlendMode(_renderer.get(), SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(_renderer.get(), nullptr, vertices.data(), static_cast<int>(vertices.size()),
                       indices.data(), static_cast<int>(indices.size()));
    ++_stats.drawCalls;
}

SDL_Texture* Renderer::TextureFor(const std::shared_ptr<Bitmap>& bitmap) {
    auto it = _bitmaps.find(bitmap->Id());
    if (it != _bitmaps.end()) {
        return it->second.texture.get();
    }
    SdlTexturePtr texture(SDL_CreateTextureFromSurface(_renderer.get(), bitmap->Surface()));
    if (!texture) {
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_Texture* raw = texture.get();
    _bitmaps.emplace(bitmap->Id(), CachedBitmap{bitmap, std::move(texture)});
    return raw;
}

void Renderer::CopyTransformed(SDL_Texture* texture, int textureWidth, int textureHeight,
                               const Affine2D& toPixels, const Rect& local) {
    if (toPixels.IsAxisAligned()) {
        const PixelRect r = Snap(toPixels, local);
        Blit(texture, {0, 0, textureWidth, textureHeight}, r.x0, r.y0, r.Width(), r.Height());
        return;
    }
    const Vector2 centre = toPixels.Apply(local.Center());
    const float w = local.width * toPixels.ScaleX();
    const float h = local.height * toPixels.ScaleY();
    const SDL_FRect dst{centre.x - w * 0.5F, centre.y - h * 0.5F, w, h};
    SDL_RenderCopyExF(_renderer.get(), texture, nullptr, &dst, toPixels.RotationDegrees(), nullptr,
                      SDL_FLIP_NONE);
    ++_stats.drawCalls;
}

void Renderer::DrawBitmap(const std::shared_ptr<Bitmap>& bitmap, const Affine2D& toPixels,
                          const Rect& local, Color tint) {
    if (!bitmap || tint.A8() == 0 || local.IsEmpty()) {
        return;
    }
    SDL_Texture* texture = TextureFor(bitmap);
    if (texture == nullptr) {
        return;
    }
    Tint(texture, tint);
    CopyTransformed(texture, bitmap->Width(), bitmap->Height(), toPixels, local);
}

void Renderer::DrawText(const TextTexture& text, const Affine2D& toPixels, const Rect& local,
                        Color color) {
    if (color.A8() == 0 || text.RendererId() != _id) {
        return;
    }
    Tint(text.Native(), color);
    if (toPixels.IsAxisAligned()) {
        const Vector2 p0 = toPixels.Apply(local.Position());
        const Vector2 p1 = toPixels.Apply({local.Right(), local.Bottom()});
        if (std::abs((p1.x - p0.x) - static_cast<float>(text.Width())) < 0.75F &&
            std::abs((p1.y - p0.y) - static_cast<float>(text.Height())) < 0.75F) {
            Blit(text.Native(), {0, 0, text.Width(), text.Height()}, RoundToInt(p0.x),
                 RoundToInt(p0.y), text.Width(), text.Height());
            return;
        }
    }
    CopyTransformed(text.Native(), text.Width(), text.Height(), toPixels, local);
}

std::unique_ptr<TextTexture> Renderer::RenderText(std::string_view text, FontWeight weight,
                                                  int pixelSize, int wrapWidth,
                                                  HorizontalAlignment alignment) {
    if (text.empty()) {
        return nullptr;
    }
    TTF_Font* font = _fonts.Get(weight, pixelSize);
    TTF_SetFontWrappedAlign(font,
                            alignment == HorizontalAlignment::Center  ? TTF_WRAPPED_ALIGN_CENTER
                            : alignment == HorizontalAlignment::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                      : TTF_WRAPPED_ALIGN_LEFT);
    const std::string copy(text);
    SdlSurfacePtr surface(
        TTF_RenderUTF8_Blended_Wrapped(font, copy.c_str(), SDL_Color{255, 255, 255, 255},
                                       static_cast<Uint32>(std::max(0, wrapWidth))));
    if (!surface) {
        return nullptr;  // e.g. text made only of characters the font lacks
    }
    SdlTexturePtr texture(SDL_CreateTextureFromSurface(_renderer.get(), surface.get()));
    if (!texture) {
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    ++_stats.textRenders;
    return std::make_unique<TextTexture>(std::move(texture), surface->w, surface->h, _id);
}

SdlSurfacePtr Renderer::ReadPixels() {
    const int w = OutputWidth();
    const int h = OutputHeight();
    SdlSurfacePtr copy(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!copy) {
        return nullptr;
    }
    if (SDL_RenderReadPixels(_renderer.get(), nullptr, SDL_PIXELFORMAT_ARGB8888, copy->pixels,
                             copy->pitch) != 0) {
        return nullptr;
    }
    return copy;
}

std::optional<std::string> Renderer::SavePng(const std::filesystem::path& path) {
    SdlSurfacePtr pixels = ReadPixels();
    if (!pixels) {
        return std::string("cannot read the frame: ") + SDL_GetError();
    }
    // The frame is opaque; a PNG without alpha avoids viewers showing a checkerboard where a
    // blend left the target's alpha below one.
    SdlSurfacePtr opaque(SDL_ConvertSurfaceFormat(pixels.get(), SDL_PIXELFORMAT_RGB24, 0));
    if (!opaque) {
        return std::string("cannot convert the frame: ") + SDL_GetError();
    }
    if (IMG_SavePNG(opaque.get(), path.string().c_str()) != 0) {
        return "cannot write " + path.string() + ": " + IMG_GetError();
    }
    return std::nullopt;
}

}  // namespace quendle::engine::render

/*
 * Draws rectangles, rounded shapes, shadows, pictures and text through one of two back ends: an
 * SDL renderer, or a CPU raster that writes to a surface. A drawing call first drops what would be
 * invisible, then, while a recording is open, hands its values to Record and draws nothing;
 * otherwise it picks a quick path for axis-aligned transforms or a general one for turned ones.
 * Clips and the limit are kept here and pushed to the back end by ApplyClip. A frame begins with
 * BeginFrame or ContinueFrame, which fetch the target anew and drop the clips, and ends with
 * Present or PresentRects.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "engine/render/ImageApi.h"

namespace quendle::engine::render {

using geometry::Affine2D;
using geometry::Rect;
using geometry::Vector2;

namespace {

// The constructor and ResizeOffscreen each take a fresh number. RenderText stamps it on a text and
// DrawText compares it, so two renderers must never share one; the atomic keeps that true across
// threads.
std::atomic<std::uint64_t> nextRendererId{1};

// lround takes halves away from zero, whatever the rounding mode: 2.5 gives 3 and -2.5 gives -3.
int RoundToInt(float v) {
    return static_cast<int>(std::lround(v));
}

SoftwareRaster::Rgba ToRgba(Color c) {
    return {c.R8(), c.G8(), c.B8(), c.A8()};
}

// These tell Outline how to turn a distance from the shape's edge into alpha: a solid inside, a
// band along the edge, or a soft fall-off across it.
constexpr int FillShape = 0;
constexpr int StrokeShape = 1;
constexpr int ShadowShape = 2;

/// Signed distance from p to the rounded rectangle `r` with corner radius `radius`.
float RoundedRectDistance(Vector2 p, const Rect& r, float radius) {
    // The absolute values fold the point into one quadrant, measured from the corner circle's
    // centre. For a 100 by 40 rectangle with radius 10, a point 50 right of the centre has qx = 10
    // and qy = -10, so the result is 10 + 0 - 10 = 0, on the edge. The centre has qx = -40 and qy
    // = -10 and gives 0 - 10 - 10 = -20, its distance to the long sides.
    const Vector2 c = r.Center();
    const float qx = std::abs(p.x - c.x) - (r.width * 0.5F - radius);
    const float qy = std::abs(p.y - c.y) - (r.height * 0.5F - radius);
    const float ox = std::max(qx, 0.0F);
    const float oy = std::max(qy, 0.0F);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0F) - radius;
}

// Both are 32-bit layouts with red, green and blue in the same bits. A window surface in another
// format is not drawn on directly: AcquireTarget puts a surface of our own before it.
bool IsRasterFormat(Uint32 format) {
    return format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888;
}

/// The whole pixels `local` touches once `toPixels` maps it: the bounding box of its four
/// mapped corners, widened outward to whole pixels.
PixelRect CoveringPixels(const Affine2D& toPixels, const Rect& local) {
    // All four corners are mapped because under a turn any of them may be the leftmost or the
    // lowest.
    const Vector2 corners[4] = {toPixels.Apply(local.Position()),
                                toPixels.Apply({local.Right(), local.Top()}),
                                toPixels.Apply({local.Left(), local.Bottom()}),
                                toPixels.Apply({local.Right(), local.Bottom()})};
    float x0 = corners[0].x;
    float x1 = x0;
    float y0 = corners[0].y;
    float y1 = y0;
    for (const Vector2& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    // The right and bottom edges are exclusive. A span from 2.2 to 5.1 gives 2 to 6, the pixels 2,
    // 3, 4 and 5.
    return {static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
            static_cast<int>(std::ceil(x1)), static_cast<int>(std::ceil(y1))};
}

// These go into the key first, so that two kinds of call with the same transform, rectangle and
// colour get different keys. The values must stay distinct.
constexpr int RecordedFill = 1;
constexpr int RecordedRoundedFill = 2;
constexpr int RecordedStroke = 3;
constexpr int RecordedShadow = 4;
constexpr int RecordedBitmap = 5;
constexpr int RecordedText = 6;
constexpr int RecordedRadialPattern = 7;

/// Mixes the values that decide a drawing call's pixels into one 64-bit key.
class KeyMixer {
public:
    // The running hash is shifted into each new value, so the order of the calls counts: the same
    // values added in another order give another key.
    void Add(std::uint64_t value) {
        _h ^= value + 0x9E3779B97F4A7C15ULL + (_h << 6U) + (_h >> 2U);
        _h *= 0xBF58476D1CE4E5B9ULL;
        _h ^= _h >> 31U;
    }
    // The bits are mixed, not the number, so 0.0 and -0.0 give different keys although they
    // compare equal.
    void Add(float value) { Add(std::uint64_t{std::bit_cast<std::uint32_t>(value)}); }
    [[nodiscard]] std::uint64_t Value() const { return _h; }

private:
    std::uint64_t _h = 0x84222325CBF29CE4ULL;
};

}  // namespace

// The shape cache takes its pointer from the member _renderer, as the parameter has been moved
// from by then. Members are initialised in the order the class declares them, so _renderer has to
// be declared before _shapes. With neither a window nor an SDL renderer, `surface` must be given,
// since it is then the target.
Renderer::Renderer(SDL_Window* window, SdlRendererPtr renderer, SdlSurfacePtr surface,
                   RendererKind kind, std::filesystem::path fontDirectory)
    : _window(window),
      _surface(std::move(surface)),
      _renderer(std::move(renderer)),
      _kind(kind),
      _id(nextRendererId++),
      _fonts(std::move(fontDirectory)),
      _shapes(_renderer.get()) {
    if (_renderer) {
        SDL_SetRenderDrawBlendMode(_renderer.get(), SDL_BLENDMODE_BLEND);
    }
    AcquireTarget();
}

Renderer::~Renderer() = default;

// Asking for Accelerated is a wish: if SDL cannot make such a renderer, the code goes on to the
// window's surface and the result is a Software renderer. `vsync` has an effect on the accelerated
// path alone.
std::unique_ptr<Renderer> Renderer::CreateForWindow(SDL_Window* window, RendererKind kind,
                                                    bool vsync,
                                                    std::filesystem::path fontDirectory) {
    if (kind == RendererKind::Accelerated) {
        const Uint32 flags = static_cast<Uint32>(SDL_RENDERER_ACCELERATED) |
                             (vsync ? static_cast<Uint32>(SDL_RENDERER_PRESENTVSYNC) : 0U);
        SdlRendererPtr renderer(SDL_CreateRenderer(window, -1, flags));
        if (renderer) {
            return std::unique_ptr<Renderer>(new Renderer(window, std::move(renderer), nullptr,
                                                          RendererKind::Accelerated,
                                                          std::move(fontDirectory)));
        }
    }
    // The surface is fetched here just to find out whether there is one, so that failure is
    // reported before a renderer exists. The pointer is not kept; AcquireTarget asks SDL for it
    // again.
    if (SDL_GetWindowSurface(window) == nullptr) {
        throw std::runtime_error(std::string("cannot draw into the window: ") + SDL_GetError());
    }
    return std::unique_ptr<Renderer>(
        new Renderer(window, nullptr, nullptr, RendererKind::Software, std::move(fontDirectory)));
}

std::unique_ptr<Renderer> Renderer::CreateOffscreen(int width, int height,
                                                    std::filesystem::path fontDirectory) {
    // Sizes below 1 become 1, so a width of 0 still gives a surface that can be drawn on.
    SdlSurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height),
                                                         32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) {
        throw std::runtime_error(std::string("cannot create an offscreen surface: ") +
                                 SDL_GetError());
    }
    return std::unique_ptr<Renderer>(new Renderer(
        nullptr, nullptr, std::move(surface), RendererKind::Software, std::move(fontDirectory)));
}

// Chooses the surface the raster writes to. It has to run again whenever that surface may have
// been replaced, which is why ContinueFrame and ResizeOffscreen both call it; a pointer kept from
// before would refer to freed pixels.
void Renderer::AcquireTarget() {
    if (_renderer) {
        return;
    }
    if (_window == nullptr) {
        _target = _surface.get();
    } else {
        // The framebuffer surface is replaced by SDL when the window changes size.
        SDL_Surface* window = SDL_GetWindowSurface(_window);
        // A window in a format the raster cannot write is drawn by way of _surface, and Present or
        // PresentRects copies the result over, with SDL converting the pixels.
        if (window != nullptr && !IsRasterFormat(window->format->format)) {
            // The surface in between is remade only when the size differs, so its pixels last from
            // frame to frame and ContinueFrame can draw on top of them.
            if (!_surface || _surface->w != window->w || _surface->h != window->h) {
                _surface.reset(SDL_CreateRGBSurfaceWithFormat(0, window->w, window->h, 32,
                                                              SDL_PIXELFORMAT_ARGB8888));
            }
            _target = _surface.get();
        } else {
            _target = window;
        }
    }
    _raster.SetTarget(_target);
}

int Renderer::OutputWidth() const {
    return OutputSize().x;
}

int Renderer::OutputHeight() const {
    return OutputSize().y;
}

// The order of the cases matches AcquireTarget. The window is asked for its size in pixels because
// on high-density displays that differs from its size in window units.
SDL_Point Renderer::OutputSize() const {
    SDL_Point size{0, 0};
    if (_renderer) {
        SDL_GetRendererOutputSize(_renderer.get(), &size.x, &size.y);
    } else if (_window != nullptr) {
        SDL_GetWindowSizeInPixels(_window, &size.x, &size.y);
    } else {
        size = {_surface->w, _surface->h};
    }
    return size;
}

void Renderer::ResizeOffscreen(int width, int height) {
    if (_window != nullptr) {
        throw std::logic_error("Renderer::ResizeOffscreen is for offscreen renderers only");
    }
    // The same size keeps both the pixels and the id, so texts already made stay usable.
    if (_surface->w == width && _surface->h == height) {
        return;
    }
    // The new surface is made before the old one is let go, so a throw here leaves the renderer as
    // it was.
    SdlSurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height),
                                                         32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) {
        throw std::runtime_error(std::string("cannot resize the offscreen surface: ") +
                                 SDL_GetError());
    }
    // The assignment frees the old surface, to which _target and the raster still point;
    // AcquireTarget must follow before anything is drawn. The old pixels are not carried over.
    _surface = std::move(surface);
    AcquireTarget();
    _id = nextRendererId++;  // texts made for the old size are remade
}

// `painted` is the part the caller will cover itself: on the raster its whole pixels are not
// cleared and hold the last contents until drawn over. With an SDL renderer it is ignored and
// everything is cleared.
void Renderer::BeginFrame(Color clear, std::optional<Rect> painted) {
    // This comes first because it refreshes _target, whose size is read below, and removes the
    // clips and the limit, which would otherwise cut the clearing short.
    ContinueFrame();
    // With full alpha the clear colour replaces what was there rather than mixing with the frame
    // before.
    const Color opaque = clear.WithAlpha(1.0F);
    if (Raster()) {
        const int w = _target->w;
        const int h = _target->h;
        // The whole pixels inside `painted`; everything else is cleared, in up to four bands.
        PixelRect keep{};
        if (painted) {
            // Rounding goes inward: 10.3 to 20.7 keeps pixels 11 to 19. Pixels 10 and 20 are
            // covered only in part, so they need the clear colour beneath them.
            keep = PixelRect{static_cast<int>(std::ceil(painted->x)),
                             static_cast<int>(std::ceil(painted->y)),
                             static_cast<int>(std::floor(painted->Right())),
                             static_cast<int>(std::floor(painted->Bottom()))}
                       .Intersect({0, 0, w, h});
        }
        if (keep.IsEmpty()) {
            _raster.Fill({0, 0, w, h}, ToRgba(opaque));
        } else {
            // The top and bottom bands take the full width, the side bands just the kept rows, so
            // no pixel is filled twice. On a 100 by 80 target with 10..60 by 20..70 kept, they are
            // rows 0..20, rows 70..80, and, between those, columns 0..10 and 60..100.
            _raster.Fill({0, 0, w, keep.y0}, ToRgba(opaque));
            _raster.Fill({0, keep.y1, w, h}, ToRgba(opaque));
            _raster.Fill({0, keep.y0, keep.x0, keep.y1}, ToRgba(opaque));
            _raster.Fill({keep.x1, keep.y0, w, keep.y1}, ToRgba(opaque));
        }
    } else {
        SDL_SetRenderDrawColor(_renderer.get(), opaque.R8(), opaque.G8(), opaque.B8(), 255);
        SDL_RenderClear(_renderer.get());
    }
    // Bitmaps nobody holds any more give their textures back.
    for (auto it = _bitmaps.begin(); it != _bitmaps.end();) {
        // The cache holds its bitmaps weakly and so does not keep them alive. erase returns the
        // entry after the removed one; stepping on from the removed one would be invalid.
        it = it->second.bitmap.expired() ? _bitmaps.erase(it) : std::next(it);
    }
}

// Starts a pass without clearing, so the pixels already on the target stay. Clips do not carry
// over from an earlier frame. ApplyClip comes last because it sets the state on the target just
// fetched. The count of presented frames is left running.
void Renderer::ContinueFrame() {
    _stats.drawCalls = 0;
    _stats.textRenders = 0;
    _clips.clear();
    _limit.reset();
    AcquireTarget();
    ApplyClip();
}

// Shows just the given parts of a window surface. The SDL renderer and the offscreen case have no
// such partial step and go through Present.
void Renderer::PresentRects(const std::vector<PixelRect>& rects) {
    if (_renderer || _window == nullptr) {
        Present();
        return;
    }
    SDL_Surface* window = SDL_GetWindowSurface(_window);
    std::vector<SDL_Rect> shown;
    shown.reserve(rects.size());
    for (const PixelRect& r : rects) {
        // SDL expects the rectangles it updates to lie within the window surface, so they are cut
        // to the target and empty ones dropped.
        const PixelRect c = r.Intersect({0, 0, _target->w, _target->h});
        if (!c.IsEmpty()) {
            shown.push_back(SDL_Rect{c.x0, c.y0, c.Width(), c.Height()});
        }
    }
    if (window != nullptr && _target != window) {
        for (SDL_Rect& r : shown) {
            // SDL_BlitSurface writes the clipped result back into the destination rectangle. It
            // gets a copy, so that `r` is unchanged for the update below.
            SDL_Rect to = r;
            SDL_BlitSurface(_target, &r, window, &to);
        }
    }
    if (!shown.empty()) {
        SDL_UpdateWindowSurfaceRects(_window, shown.data(), static_cast<int>(shown.size()));
    }
    // The frame counts as presented even when no rectangle was left to show.
    ++_stats.framesPresented;
}

// Only the address is kept, so the vector must outlive the recording, up to EndRecording. Records
// are appended; what the vector already holds stays.
void Renderer::BeginRecording(std::vector<DrawRecord>& into) {
    _recording = &into;
}

void Renderer::EndRecording() {
    _recording = nullptr;
}

// Returns whether a recording is open, not whether a record was added: true tells the caller not
// to draw. The key takes in all that is passed here except `touched` and `opaque`, plus the clip,
// so a change in any of these gives another key.
bool Renderer::Record(int op, const Affine2D& toPixels, const Rect& local, Color color,
                      std::initializer_list<float> values, std::uint64_t picture,
                      const PixelRect& touched, const PixelRect& opaque) {
    if (_recording == nullptr) {
        return false;
    }
    KeyMixer key;
    key.Add(static_cast<std::uint64_t>(op));
    for (const float v :
         {toPixels.a, toPixels.b, toPixels.c, toPixels.d, toPixels.tx, toPixels.ty, local.x,
          local.y, local.width, local.height, color.r, color.g, color.b, color.a}) {
        key.Add(v);
    }
    for (const float v : values) {
        key.Add(v);
    }
    key.Add(picture);
    // Two pixels of margin hold every rounding of the drawing (snapped edges, 1:1 copies at a
    // rounded place, antialiased borders).
    PixelRect bounds{touched.x0 - 2, touched.y0 - 2, touched.x1 + 2, touched.y1 + 2};
    // The clip is rounded as ApplyClip rounds it, so a move too small to shift the clip by a pixel
    // leaves the key alone.
    if (!_clips.empty()) {
        const Rect& c = _clips.back();
        const PixelRect clip{RoundToInt(c.Left()), RoundToInt(c.Top()), RoundToInt(c.Right()),
                             RoundToInt(c.Bottom())};
        // Two coordinates share one 64-bit value. The step through 32 unsigned bits matters for
        // negative ones: x0 = -1 becomes 0xFFFFFFFF in the lower half, where a direct widening
        // would set the upper half too and wipe out y0.
        key.Add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(clip.x0)) |
                (static_cast<std::uint64_t>(static_cast<std::uint32_t>(clip.y0)) << 32U));
        key.Add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(clip.x1)) |
                (static_cast<std::uint64_t>(static_cast<std::uint32_t>(clip.y1)) << 32U));
        bounds = bounds.Intersect(clip);
    }
    // The limit set by LimitTo enters neither the key nor the bounds; a record describes the call
    // under its clip on the whole output.
    const SDL_Point size = OutputSize();
    bounds = bounds.Intersect({0, 0, size.x, size.y});
    // A call that falls wholly outside the clip or the output leaves no record, yet true is still
    // returned so that it is not drawn.
    if (!bounds.IsEmpty()) {
        // Cutting to the bounds keeps the solid area within what the record says it touches.
        PixelRect solid = opaque.Intersect(bounds);
        if (!_clips.empty()) {
            const Rect& c = _clips.back();
            solid = solid.Intersect({RoundToInt(c.Left()), RoundToInt(c.Top()),
                                     RoundToInt(c.Right()), RoundToInt(c.Bottom())});
        }
        _recording->push_back(DrawRecord{key.Value(), bounds, solid, _recordOwner});
    }
    return true;
}

// Gives a rectangle in which a fill replaces every pixel, or an empty one if it cannot promise
// that. The steps repeat those of FillRoundedRect and must change together with them. The side
// strips between the corners are solid as well but are left out, since the answer is a single
// rectangle.
PixelRect Renderer::OpaqueInterior(const Affine2D& toPixels, const Rect& local, float radius,
                                   Color color) {
    // As FillRoundedRect draws it: the rectangle less its corners' pictures is plain fills.
    if (color.A8() != 255 || !toPixels.IsAxisAligned()) {
        return {};
    }
    const PixelRect r = Snap(toPixels, local);
    const int w = r.Width();
    const int h = r.Height();
    if (w <= 0 || h <= 0) {
        return {};
    }
    radius = std::clamp(radius, 0.0F, std::min(local.width, local.height) * 0.5F);
    float rp = radius * std::min(toPixels.a, toPixels.d);
    rp = std::min(rp, static_cast<float>(std::min(w, h) / 2));
    if (rp < 0.5F) {
        return r;
    }
    // The inset is the corner size of the patch that the fill itself will use, not the radius.
    // With a corner of 8, a 100 by 40 rectangle reports 84 by 24.
    const int k = _shapes.Get(ShapeCache::Kind::Fill, rp, 0, 0).corner;
    return {r.x0 + k, r.y0 + k, r.x1 - k, r.y1 - k};
}

// Shows the whole frame. Offscreen there is nothing to show and just the counter moves.
void Renderer::Present() {
    if (_renderer) {
        SDL_RenderPresent(_renderer.get());
    } else if (_window != nullptr) {
        SDL_Surface* window = SDL_GetWindowSurface(_window);
        // True when the window's format made AcquireTarget choose our own surface; without this
        // copy the window would not get the drawing.
        if (window != nullptr && _target != window) {
            SDL_BlitSurface(_target, nullptr, window, nullptr);
        }
        SDL_UpdateWindowSurface(_window);
    }
    ++_stats.framesPresented;
}

// --- clipping ---

void Renderer::PushClip(const Rect& pixels) {
    // The top of the stack is the intersection of all clips beneath it, so a nested clip can only
    // narrow and PopClip needs no recalculation. The clips stay unrounded here, so rounding errors
    // do not build up with depth.
    Rect clip = pixels;
    if (!_clips.empty()) {
        clip = clip.Intersect(_clips.back());
    }
    _clips.push_back(clip);
    ApplyClip();
}

// Clips pushed before ContinueFrame are gone after it, so a push and its pop have to fall within
// the same frame or the pop throws.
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

// The limit is held apart from the clip stack, so pushes and pops leave it in force. It lasts
// until the next call or until ContinueFrame drops it.
void Renderer::LimitTo(std::optional<PixelRect> limit) {
    _limit = limit;
    ApplyClip();
}

// Passes _clips and _limit on to the back end, which does not see them change by itself; each
// change to either has to be followed by this call.
void Renderer::ApplyClip() {
    const PixelRect* limit = _limit ? &*_limit : nullptr;
    if (_clips.empty()) {
        if (Raster()) {
            _raster.SetClip(nullptr, limit);
        } else if (limit != nullptr) {
            SDL_Rect r{limit->x0, limit->y0, std::max(0, limit->Width()),
                       std::max(0, limit->Height())};
            SDL_RenderSetClipRect(_renderer.get(), &r);
        } else {
            SDL_RenderSetClipRect(_renderer.get(), nullptr);
        }
        return;
    }
    const Rect& c = _clips.back();
    const PixelRect p{RoundToInt(c.Left()), RoundToInt(c.Top()), RoundToInt(c.Right()),
                      RoundToInt(c.Bottom())};
    // The raster takes the clip and the limit separately, while SDL has room for one rectangle, so
    // for SDL the two are intersected first.
    if (Raster()) {
        _raster.SetClip(&p, limit);
    } else {
        const PixelRect q = limit != nullptr ? p.Intersect(*limit) : p;
        // When clip and limit do not meet, the size is held at 0 or more, and the empty rectangle
        // shuts everything out. A null pointer would do the opposite and turn clipping off.
        SDL_Rect r{q.x0, q.y0, std::max(0, q.Width()), std::max(0, q.Height())};
        SDL_RenderSetClipRect(_renderer.get(), &r);
    }
}

// --- primitives ---

PixelRect Renderer::Snap(const Affine2D& toPixels, const Rect& local) {
    // Edges are rounded, not the size: 10.4 to 20.6 becomes 10 to 21. Two rectangles that share an
    // edge therefore meet without a gap or an overlap. Two opposite corners are enough for
    // axis-aligned transforms, and for those alone; min and max put the edges in order should the
    // transform mirror them.
    const Vector2 p0 = toPixels.Apply({local.Left(), local.Top()});
    const Vector2 p1 = toPixels.Apply({local.Right(), local.Bottom()});
    return {RoundToInt(std::min(p0.x, p1.x)), RoundToInt(std::min(p0.y, p1.y)),
            RoundToInt(std::max(p0.x, p1.x)), RoundToInt(std::max(p0.y, p1.y))};
}

void Renderer::Fill(const PixelRect& r, Color color) {
    if (r.IsEmpty()) {
        return;
    }
    // Empty rectangles have returned by now, so the count holds the fills that reach a back end.
    ++_stats.drawCalls;
    if (Raster()) {
        _raster.Fill(r, ToRgba(color));
        return;
    }
    // Colour and blend mode are set for each fill because other calls leave their own behind. An
    // opaque colour needs no blending and simply overwrites.
    SDL_SetRenderDrawColor(_renderer.get(), color.R8(), color.G8(), color.B8(), color.A8());
    SDL_SetRenderDrawBlendMode(_renderer.get(),
                               color.A8() == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_Rect rect{r.x0, r.y0, r.Width(), r.Height()};
    SDL_RenderFillRect(_renderer.get(), &rect);
}

void Renderer::Blit(const ShapeCache::Patch& patch, const SDL_Rect& src, int x, int y, int w, int h,
                    Color color, const PixelRect* exclude) {
    // NinePatch passes w - 2k as a width, which is 0 when the corners meet, so an empty piece is a
    // normal case.
    if (w <= 0 || h <= 0 || src.w <= 0 || src.h <= 0) {
        return;
    }
    ++_stats.drawCalls;
    if (Raster()) {
        // `exclude` is honoured on the raster alone, where it saves blending pixels that will be
        // covered anyway. The SDL path draws them all, which looks the same once the shape lies on
        // top.
        _raster.Blit(*patch.surface, src, {x, y, x + w, y + h}, ToRgba(color), true, exclude);
        return;
    }
    SDL_SetTextureColorMod(patch.texture, color.R8(), color.G8(), color.B8());
    SDL_SetTextureAlphaMod(patch.texture, color.A8());
    SDL_Rect dst{x, y, w, h};
    SDL_RenderCopy(_renderer.get(), patch.texture, &src, &dst);
}

void Renderer::NinePatch(const ShapeCache::Patch& patch, const PixelRect& r, bool withCentre,
                         Color color, const PixelRect* exclude) {
    // The patch is 2k + 1 pixels square: corners of k pixels around one middle row and column,
    // which are stretched. With k = 8 its columns are 0..7, 8 and 9..16, and a rectangle 100 wide
    // is covered by 8 + 84 + 8. The pieces do not overlap as long as 2k fits into both sides,
    // which the callers check.
    const int k = patch.corner;
    const int w = r.Width();
    const int h = r.Height();
    Blit(patch, {0, 0, k, k}, r.x0, r.y0, k, k, color, exclude);
    Blit(patch, {k + 1, 0, k, k}, r.x1 - k, r.y0, k, k, color, exclude);
    Blit(patch, {0, k + 1, k, k}, r.x0, r.y1 - k, k, k, color, exclude);
    Blit(patch, {k + 1, k + 1, k, k}, r.x1 - k, r.y1 - k, k, k, color, exclude);
    Blit(patch, {k, 0, 1, k}, r.x0 + k, r.y0, w - 2 * k, k, color, exclude);
    Blit(patch, {k, k + 1, 1, k}, r.x0 + k, r.y1 - k, w - 2 * k, k, color, exclude);
    Blit(patch, {0, k, k, 1}, r.x0, r.y0 + k, k, h - 2 * k, color, exclude);
    Blit(patch, {k + 1, k, k, 1}, r.x1 - k, r.y0 + k, k, h - 2 * k, color, exclude);
    // The centre is one flat colour, so a fill does. It does not look at `exclude`; DrawShadow
    // asks for the centre only when it has nothing to exclude.
    if (withCentre) {
        Fill({r.x0 + k, r.y0 + k, r.x1 - k, r.y1 - k}, color);
    }
}

void Renderer::FillRect(const Affine2D& toPixels, const Rect& local, Color color) {
    // The order of the tests matters: an invisible fill returns before it can be recorded, and
    // _recording is checked ahead of Record so that the covering and opaque rectangles are not
    // worked out for ordinary drawing.
    if (color.A8() == 0 || local.IsEmpty() ||
        (_recording != nullptr &&
         Record(RecordedFill, toPixels, local, color, {}, 0, CoveringPixels(toPixels, local),
                OpaqueInterior(toPixels, local, 0.0F, color)))) {
        return;
    }
    // A turned rectangle has slanted edges that need antialiasing, so it is drawn as a rounded one
    // with radius 0.
    if (!toPixels.IsAxisAligned()) {
        Outline(toPixels, local, 0.0F, 0.0F, 0.0F, FillShape, color, true);
        return;
    }
    Fill(Snap(toPixels, local), color);
}

void Renderer::FillRoundedRect(const Affine2D& toPixels, const Rect& local, float radius,
                               Color color) {
    if (color.A8() == 0 || local.IsEmpty() ||
        (_recording != nullptr &&
         Record(RecordedRoundedFill, toPixels, local, color, {radius}, 0,
                CoveringPixels(toPixels, local), OpaqueInterior(toPixels, local, radius, color)))) {
        return;
    }
    // At half the shorter side the corners meet; a larger radius would make them overlap.
    radius = std::clamp(radius, 0.0F, std::min(local.width, local.height) * 0.5F);
    if (!toPixels.IsAxisAligned()) {
        Outline(toPixels, local, radius, 0.0F, 0.0F, FillShape, color, true);
        return;
    }
    const PixelRect r = Snap(toPixels, local);
    const int w = r.Width();
    const int h = r.Height();
    if (w <= 0 || h <= 0) {
        return;
    }
    float rp = radius * std::min(toPixels.a, toPixels.d);
    // The integer division leaves out the odd pixel, so opposite corners cannot meet beyond the
    // middle. A box of 40 by 15 pixels at scale 1 with radius 10 is first clamped to 7.5 and here
    // to 7.
    rp = std::min(rp, static_cast<float>(std::min(w, h) / 2));
    // Below half a pixel a rounded corner would hardly show, so one plain fill does.
    if (rp < 0.5F) {
        Fill(r, color);
        return;
    }
    const ShapeCache::Patch patch = _shapes.Get(ShapeCache::Kind::Fill, rp, 0, 0);
    const int k = patch.corner;
    // The four corners and the three fills below tile the rectangle without overlap. A translucent
    // colour would show darker seams wherever two pieces covered the same pixel.
    Blit(patch, {0, 0, k, k}, r.x0, r.y0, k, k, color);
    Blit(patch, {k + 1, 0, k, k}, r.x1 - k, r.y0, k, k, color);
    Blit(patch, {0, k + 1, k, k}, r.x0, r.y1 - k, k, k, color);
    Blit(patch, {k + 1, k + 1, k, k}, r.x1 - k, r.y1 - k, k, k, color);
    // The straight parts of a filled shape are solid: plain fills are cheaper than blits.
    Fill({r.x0 + k, r.y0, r.x1 - k, r.y0 + k}, color);
    Fill({r.x0 + k, r.y1 - k, r.x1 - k, r.y1}, color);
    Fill({r.x0, r.y0 + k, r.x1, r.y1 - k}, color);
}

void Renderer::StrokeRoundedRect(const Affine2D& toPixels, const Rect& local, float radius,
                                 float thickness, Color color) {
    // The recording is done before any fallback to FillRoundedRect, so a stroke is recorded once
    // and as a stroke. When a fallback is reached no recording is open, and the fill draws at
    // once.
    if (color.A8() == 0 || local.IsEmpty() || thickness <= 0.0F ||
        Record(RecordedStroke, toPixels, local, color, {radius, thickness}, 0,
               CoveringPixels(toPixels, local))) {
        return;
    }
    radius = std::clamp(radius, 0.0F, std::min(local.width, local.height) * 0.5F);
    // The stroke lies inside the rectangle, so two sides of 5 leave no hole in a box 10 high, and
    // it is the same as a fill.
    if (thickness * 2.0F >= std::min(local.width, local.height)) {
        FillRoundedRect(toPixels, local, radius, color);
        return;
    }
    if (!toPixels.IsAxisAligned()) {
        Outline(toPixels, local, radius, thickness, 0.0F, StrokeShape, color, false);
        return;
    }
    const PixelRect r = Snap(toPixels, local);
    const float scale = std::min(toPixels.a, toPixels.d);
    const float half = static_cast<float>(std::min(r.Width(), r.Height()) / 2);
    const float rp = std::min(radius * scale, half);
    const float tp = std::min(thickness * scale, half);
    const ShapeCache::Patch patch = _shapes.Get(ShapeCache::Kind::Stroke, rp, tp, 0);
    // If the patch's corners are together larger than the box, its pieces would overlap, so the
    // box is filled instead.
    if (2 * patch.corner > std::min(r.Width(), r.Height())) {
        FillRoundedRect(toPixels, local, radius, color);
        return;
    }
    // The centre is left out, which keeps the inside of the frame untouched.
    NinePatch(patch, r, false, color);
}

void Renderer::DrawShadow(const Affine2D& toPixels, const Rect& local, float radius, float blur,
                          Vector2 offset, Color color, bool covered) {
    if (color.A8() == 0 || local.IsEmpty()) {
        return;
    }
    // The blur reaches beyond the rectangle, so the area touched is taken from one grown by the
    // blur plus 1 and moved by the offset. The return needs no test of Record's result, as a
    // recording is known to be open.
    if (_recording != nullptr) {
        const float grow = std::max(blur, 0.0F) + 1.0F;
        const Rect reach{local.x - grow, local.y - grow, local.width + 2 * grow,
                         local.height + 2 * grow};
        Record(RecordedShadow, toPixels, local, color,
               {radius, blur, offset.x, offset.y, covered ? 1.0F : 0.0F}, 0,
               CoveringPixels(toPixels * Affine2D::Translation(offset), reach));
        return;
    }
    radius = std::clamp(radius, 0.0F, std::min(local.width, local.height) * 0.5F);
    // The offset is applied before the transform, so it is in local units and scales and turns
    // with the shape.
    const Affine2D shifted = toPixels * Affine2D::Translation(offset);
    if (!toPixels.IsAxisAligned()) {
        Outline(shifted, local, radius, 0.0F, blur, ShadowShape, color, !covered);
        return;
    }
    const float scale = std::min(toPixels.a, toPixels.d);
    const PixelRect inner = Snap(shifted, local);
    // At least one pixel of blur is kept: a blur of 6 at scale 1.5 gives 9, a blur of 0 gives 1.
    const int b = static_cast<int>(std::ceil(std::max(0.5F, blur * scale)));
    const PixelRect outer{inner.x0 - b, inner.y0 - b, inner.x1 + b, inner.y1 + b};
    const float rp =
        std::min(radius * scale, static_cast<float>(std::min(inner.Width(), inner.Height()) / 2));
    const ShapeCache::Patch patch =
        _shapes.Get(ShapeCache::Kind::Shadow, rp, 0, static_cast<float>(b));
    // What the opaque shape will hide: its rectangle less what its rounded corners leave
    // open (a corner of radius r is fully inside past 0.293 r from both edges).
    PixelRect hidden{};
    // The hidden part comes from the shape at its own place, without the shadow's offset. With rp
    // = 10 the inset is ceil(2.93) + 1 = 4; the extra pixel keeps the shadow under the shape's
    // antialiased corner edge, where it still shows through.
    if (covered) {
        const PixelRect shape = Snap(toPixels, local);
        const int inset = static_cast<int>(std::ceil(rp * 0.293F)) + 1;
        hidden = {shape.x0 + inset, shape.y0 + inset, shape.x1 - inset, shape.y1 - inset};
    }
    // A shape too small for its inset leaves an empty rectangle, and then nothing is excluded.
    const PixelRect* exclude = covered && !hidden.IsEmpty() ? &hidden : nullptr;
    if (2 * patch.corner > std::min(outer.Width(), outer.Height())) {
        // Too small for its blur to have straight edges: one stretched patch is close enough.
        const int size = 2 * patch.corner + 1;
        Blit(patch, {0, 0, size, size}, outer.x0, outer.y0, outer.Width(), outer.Height(), color,
             exclude);
        return;
    }
    // Under a covering shape the centre is not filled, as that shape will hide it.
    NinePatch(patch, outer, !covered, color, exclude);
}

void Renderer::Outline(const Affine2D& toPixels, const Rect& local, float radius, float thickness,
                       float blur, int kind, Color color, bool fillInner) {
    // The determinant is the factor by which areas grow, so its root is the scale of a length:
    // scaled by 2 both ways it is 4 and the root 2, whatever the turn. The lower bound keeps a
    // flattened transform from giving 0, by which Geometry would divide.
    const float pixelScale = std::max(1e-6F, std::sqrt(std::abs(toPixels.Determinant())));
    if (!Raster()) {
        if (kind == FillShape) {
            // Alpha falls from 1 to 0 over one pixel centred on the edge, which gives the
            // antialiasing.
            Geometry(toPixels, local, radius, {{-0.5F, 1.0F}, {0.5F, 0.0F}}, color, true);
        } else if (kind == StrokeShape) {
            // The four rings are two one-pixel ramps with full alpha between them. A thickness of
            // 3 pixels puts them at -3.5, -2.5, -0.5 and 0.5, measured outward from the edge.
            const float tp = thickness * pixelScale;
            Geometry(toPixels, local, radius,
                     {{-tp - 0.5F, 0.0F}, {-tp + 0.5F, 1.0F}, {-0.5F, 1.0F}, {0.5F, 0.0F}}, color,
                     false);
        } else {
            Geometry(toPixels, local, radius,
                     {{-blur * pixelScale, 1.0F}, {blur * pixelScale, 0.0F}}, color, fillInner);
        }
        return;
    }
    // Exact coverage from the shape's distance field, sampled at each pixel centre.
    const float grow = kind == ShadowShape ? blur : 0.0F;
    const Rect outer{local.x - grow, local.y - grow, local.width + 2 * grow,
                     local.height + 2 * grow};
    const PixelRect touched = CoveringPixels(toPixels, outer);
    // The ramp reaches half a pixel past the edge; the extra pixel on each side keeps it from
    // being cut off.
    const PixelRect bounds{touched.x0 - 1, touched.y0 - 1, touched.x1 + 1, touched.y1 + 1};
    // Each pixel is taken back into local space, where the rectangle is upright and its distance
    // is simple to find; multiplying by pixelScale turns the distance back into pixels.
    const Affine2D toLocal = toPixels.Inverse();
    const float inner = std::max(0.0F, radius - thickness);
    const Rect innerRect{local.x + thickness, local.y + thickness, local.width - 2 * thickness,
                         local.height - 2 * thickness};
    ++_stats.drawCalls;
    _raster.FillCoverage(bounds, ToRgba(color), [&](float px, float py) {
        const Vector2 p = toLocal.Apply({px, py});
        const float d = RoundedRectDistance(p, local, radius) * pixelScale;
        // A pixel centre right on the edge gets 0.5, one half a pixel inside gets 1 and one half a
        // pixel outside gets 0.
        if (kind == FillShape) {
            return std::clamp(0.5F - d, 0.0F, 1.0F);
        }
        if (kind == StrokeShape) {
            // The stroke is the coverage of the outer shape less that of its hole. With a
            // thickness of 3, a point 1 inside has d = -1 and di = 2, so 1 - 0 = 1; a point 4
            // inside has d = -4 and di = -1, so 1 - 1 = 0.
            const float di = RoundedRectDistance(p, innerRect, inner) * pixelScale;
            return std::clamp(0.5F - d, 0.0F, 1.0F) - std::clamp(0.5F - di, 0.0F, 1.0F);
        }
        const float b = std::max(0.5F, blur * pixelScale);
        // Deeper inside than the blur reaches, the shadow would be at full strength; without
        // fillInner it is left out there, since a covering shape hides it.
        if (!fillInner && d < -b) {
            return 0.0F;
        }
        // A smooth step from 1 to 0 across twice the blur. With b = 8, d = -8 gives 1, d = 0 gives
        // 0.5, d = 4 gives about 0.16 and d = 8 gives 0, without a visible crease at either end.
        const float t = std::clamp((d + b) / (2.0F * b), 0.0F, 1.0F);
        return 1.0F - t * t * (3.0F - 2.0F * t);
    });
}

void Renderer::Geometry(const Affine2D& toPixels, const Rect& local, float radius,
                        const std::vector<std::pair<float, float>>& rings, Color color,
                        bool fillInner) {
    // Rings of the rounded rectangle grown by each offset (in pixels), joined by triangle
    // strips whose vertex alphas make the feathered, antialiased edge.
    const float pixelScale = std::max(1e-6F, std::sqrt(std::abs(toPixels.Determinant())));
    const float radiusPixels = radius * pixelScale;
    // Larger corners get more segments. A radius of 10 pixels gives 4 + 2 = 6, a sharp corner 2,
    // and above 27 pixels the cap of 12 holds.
    const int segments = std::clamp(static_cast<int>(std::ceil(radiusPixels / 3.0F)) + 2, 2, 12);
    // Each corner has one point more than segments. The number is the same for every ring, even
    // where a corner has shrunk to a point, because the strips below join points of equal index.
    const int perRing = 4 * (segments + 1);
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(static_cast<std::size_t>(perRing) * rings.size() + 1);
    const Vector2 centres[4] = {{local.Right(), local.Top()},
                                {local.Right(), local.Bottom()},
                                {local.Left(), local.Bottom()},
                                {local.Left(), local.Top()}};
    // The corners run clockwise from the top right, with y pointing down, and each arc starts
    // where the last one's direction ended: -90 is up, 0 is right. The signs point from each
    // corner towards the inside. All four tables must keep the same order.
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
            // With radius 10, an offset of -4 keeps the inset at 10 and leaves an arc of radius 6.
            // An offset of -12 gives an inset of 12 and an arc of 0, a sharp corner 12 inside both
            // edges.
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
            // The wrap closes the ring. The straight sides need no points of their own: they are
            // the quads from the last point of one corner to the first of the next.
            const int j = (i + 1) % perRing;
            indices.insert(indices.end(), {a0 + i, a0 + j, b0 + i, a0 + j, b0 + j, b0 + i});
        }
    }
    // A fan from the centre to ring 0 fills the middle at that ring's alpha. It relies on the
    // shape being convex and on the first ring being the innermost, so `rings` must run from the
    // inside outward.
    if (fillInner) {
        const Vector2 mid = toPixels.Apply(local.Center());
        SDL_Color c{color.R8(), color.G8(), color.B8(), Color::ToByte(color.a * rings[0].second)};
        const int centre = static_cast<int>(vertices.size());
        vertices.push_back(SDL_Vertex{{mid.x, mid.y}, c, {0, 0}});
        for (int i = 0; i < perRing; ++i) {
            indices.insert(indices.end(), {centre, i, (i + 1) % perRing});
        }
    }
    // Fill may have left blending off, in which case the feathered edge would overwrite the
    // background instead of fading into it.
    SDL_SetRenderDrawBlendMode(_renderer.get(), SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(_renderer.get(), nullptr, vertices.data(), static_cast<int>(vertices.size()),
                       indices.data(), static_cast<int>(indices.size()));
    ++_stats.drawCalls;
}

// --- pictures ---

SDL_Texture* Renderer::TextureFor(const std::shared_ptr<Bitmap>& bitmap) {
    // A bitmap is uploaded on first use and found by its id from then on, without looking at its
    // surface again. A failed upload is not remembered, so the next call tries once more.
    auto it = _bitmaps.find(bitmap->Id());
    if (it != _bitmaps.end()) {
        return it->second.texture.get();
    }
    SdlTexturePtr texture(SDL_CreateTextureFromSurface(_renderer.get(), bitmap->Surface()));
    if (!texture) {
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    // The plain pointer is taken before the owner moves into the cache, after which `texture` is
    // empty.
    SDL_Texture* raw = texture.get();
    _bitmaps.emplace(bitmap->Id(), CachedBitmap{bitmap, std::move(texture)});
    return raw;
}

// `texture` is used by the SDL path alone and may be null on the raster. `local` must not be
// empty, because its width and height are divisors further down; the callers check that.
void Renderer::CopyPicture(SDL_Surface* picture, SDL_Texture* texture, const Affine2D& toPixels,
                           const Rect& local, Color tint, bool maskOnly) {
    const int pw = picture->w;
    const int ph = picture->h;
    ++_stats.drawCalls;
    if (toPixels.IsAxisAligned()) {
        const Vector2 p0 = toPixels.Apply(local.Position());
        const Vector2 p1 = toPixels.Apply({local.Right(), local.Bottom()});
        // Drawn at its own size (text nearly always is): a 1:1 copy at a whole pixel.
        if (std::abs((p1.x - p0.x) - static_cast<float>(pw)) < 0.75F &&
            std::abs((p1.y - p0.y) - static_cast<float>(ph)) < 0.75F) {
            // Just the top left corner is rounded and the picture's own size is kept. A text 100
            // pixels wide mapped to 10.4..110.8 is 0.4 too wide, within the tolerance, and is
            // copied to 10..110 without being blurred by scaling.
            const int x = RoundToInt(p0.x);
            const int y = RoundToInt(p0.y);
            if (Raster()) {
                _raster.Blit(*picture, {0, 0, pw, ph}, {x, y, x + pw, y + ph}, ToRgba(tint),
                             maskOnly);
            } else {
                SDL_SetTextureColorMod(texture, tint.R8(), tint.G8(), tint.B8());
                SDL_SetTextureAlphaMod(texture, tint.A8());
                SDL_Rect dst{x, y, pw, ph};
                SDL_RenderCopy(_renderer.get(), texture, nullptr, &dst);
            }
            return;
        }
    }
    if (Raster()) {
        // Scaled or turned: sample the picture through the inverse mapping, bilinearly.
        const Affine2D localToPicture = Affine2D::Scaling({static_cast<float>(pw) / local.width,
                                                           static_cast<float>(ph) / local.height}) *
                                        Affine2D::Translation(-local.Position());
        // Read from right to left: an output pixel goes back to local space, then to a place in
        // the picture. A picture 64 wide shown in a local width of 32 has a factor of 2 in the
        // second step.
        const Affine2D pixelToPicture = localToPicture * toPixels.Inverse();
        // How large one picture pixel comes out on the output: 64 pixels shown in a width of 32 at
        // scale 1 give 0.5, which means the picture is being shrunk.
        const Vector2 pixelsPerTexel{local.width * toPixels.ScaleX() / static_cast<float>(pw),
                                     local.height * toPixels.ScaleY() / static_cast<float>(ph)};
        _raster.BlitTransformed(*picture, pixelToPicture, pixelsPerTexel,
                                CoveringPixels(toPixels, local), ToRgba(tint), maskOnly);
        return;
    }
    // The texture keeps these between calls, and the same one may be drawn in several tints, so
    // both are set each time.
    SDL_SetTextureColorMod(texture, tint.R8(), tint.G8(), tint.B8());
    SDL_SetTextureAlphaMod(texture, tint.A8());
    const Vector2 centre = toPixels.Apply(local.Center());
    const float w = local.width * toPixels.ScaleX();
    const float h = local.height * toPixels.ScaleY();
    // SDL turns the copy about the middle of this rectangle, so it is the upright, scaled box
    // placed around the mapped centre, with the angle passed separately.
    const SDL_FRect dst{centre.x - w * 0.5F, centre.y - h * 0.5F, w, h};
    SDL_RenderCopyExF(_renderer.get(), texture, nullptr, &dst, toPixels.RotationDegrees(), nullptr,
                      SDL_FLIP_NONE);
}

void Renderer::DrawBitmap(const std::shared_ptr<Bitmap>& bitmap, const Affine2D& toPixels,
                          const Rect& local, Color tint) {
    // The null test has to stay first, as Record's arguments read the bitmap's id.
    if (!bitmap || tint.A8() == 0 || local.IsEmpty() ||
        Record(RecordedBitmap, toPixels, local, tint, {}, bitmap->Id(),
               CoveringPixels(toPixels, local))) {
        return;
    }
    SDL_Texture* texture = nullptr;
    if (!Raster()) {
        texture = TextureFor(bitmap);
        if (texture == nullptr) {
            return;
        }
    }
    CopyPicture(bitmap->Surface(), texture, toPixels, local, tint, false);
}

void Renderer::DrawRadialPattern(const RadialPattern& pattern, const Affine2D& toPixels,
                                 const Rect& local, Color tint) {
    // The raster path below draws with this product. The key and the fallback take `tint` alone;
    // the pattern's id stands for the rest in the key.
    const Color color = pattern.GetColor() * tint;
    if (color.A8() == 0 || local.IsEmpty() ||
        Record(RecordedRadialPattern, toPixels, local, tint, {}, pattern.Id(),
               CoveringPixels(toPixels, local))) {
        return;
    }
    // Turning, even scaling and moving only: a = d and b = -c.
    const float scale = toPixels.ScaleX();
    // The tolerance grows with the scale, so rounding in the matrix is judged alike at any size:
    // at scale 2 the entries may differ by 0.0002.
    const float tolerance = 1e-4F * scale;
    const bool similar = std::abs(toPixels.a - toPixels.d) <= tolerance &&
                         std::abs(toPixels.b + toPixels.c) <= tolerance && scale > 0.0F;
    // The polar tables describe a circle, so a stretched, mirrored or sheared transform, a
    // rectangle that is not square, or the SDL renderer falls back to the pattern's picture.
    if (!Raster() || !similar || std::abs(local.width - local.height) > 1e-3F * local.width) {
        DrawBitmap(pattern.Picture(), toPixels, local, tint);
        return;
    }
    RadialPatternRaster::Placement placement;
    placement.centre = toPixels.Apply(local.Center());
    placement.radius = local.width * 0.5F * scale;
    // The circle's own box, which stays put while it turns (the turned square's does not).
    const Vector2 c = placement.centre;
    // The square's half width at the output scale, so the circle touches the middle of each side
    // and the square's corners lie outside it.
    const float r = placement.radius;
    const PixelRect box{static_cast<int>(std::floor(c.x - r)),
                        static_cast<int>(std::floor(c.y - r)), static_cast<int>(std::ceil(c.x + r)),
                        static_cast<int>(std::ceil(c.y + r))};
    // Its tables are kept for all of it on the target, so that any part of it may be drawn
    // from them: each damage rectangle of a frame, under every clip.
    placement.extent = box.Intersect({0, 0, _target->w, _target->h});
    // This holds just the part to draw now. Changing it from call to call does not cause the
    // tables to be made again, whereas a change of extent does.
    placement.bounds = _raster.Clipped(box);
    ++_stats.drawCalls;
    _radialPatterns.Draw(*_target, pattern, placement, toPixels.RotationDegrees(), ToRgba(color));
}

void Renderer::DrawText(const TextTexture& text, const Affine2D& toPixels, const Rect& local,
                        Color color) {
    // A text made by another renderer, or before ResizeOffscreen took a new id, is skipped without
    // being drawn or recorded; the caller has to make it again.
    if (color.A8() == 0 || text.RendererId() != _id || local.IsEmpty() ||
        Record(RecordedText, toPixels, local, color, {}, text.Serial(),
               CoveringPixels(toPixels, local))) {
        return;
    }
    // The text was rendered in white and serves as a mask, so the colour given here is the one it
    // appears in.
    CopyPicture(text.Surface(), text.Native(), toPixels, local, color, true);
}

std::unique_ptr<TextTexture> Renderer::RenderText(std::string_view text, FontWeight weight,
                                                  int pixelSize, int wrapWidth,
                                                  HorizontalAlignment alignment) {
    // A null result means there is nothing to draw, here as well as when one of the steps below
    // fails, so callers have to test for it.
    if (text.empty()) {
        return nullptr;
    }
    TTF_Font* font = _fonts.Get(weight, pixelSize);
    // The alignment is a setting of the font, and fonts come from a shared collection, so it is
    // set each time rather than left from the text before.
    TTF_SetFontWrappedAlign(font,
                            alignment == HorizontalAlignment::Center  ? TTF_WRAPPED_ALIGN_CENTER
                            : alignment == HorizontalAlignment::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                      : TTF_WRAPPED_ALIGN_LEFT);
    // SDL_ttf reads up to a terminating zero, which a string_view need not have.
    const std::string copy(text);
    // White lets one rendering serve any colour, since the colour is applied when the text is
    // drawn. A negative wrap width is taken as 0, with which SDL_ttf breaks lines at newlines
    // only.
    SdlSurfacePtr rendered(
        TTF_RenderUTF8_Blended_Wrapped(font, copy.c_str(), SDL_Color{255, 255, 255, 255},
                                       static_cast<Uint32>(std::max(0, wrapWidth))));
    if (!rendered) {
        return nullptr;  // e.g. text made only of characters the font lacks
    }
    // The raster reads its pictures in this layout, and the texture is made from the same surface,
    // so both back ends start from equal pixels.
    SdlSurfacePtr surface(SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!surface) {
        return nullptr;
    }
    SdlTexturePtr texture;
    if (!Raster()) {
        texture.reset(SDL_CreateTextureFromSurface(_renderer.get(), surface.get()));
        if (!texture) {
            return nullptr;
        }
        SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    }
    ++_stats.textRenders;
    return std::make_unique<TextTexture>(std::move(surface), std::move(texture), _id);
}

// --- reading the frame ---

SdlSurfacePtr Renderer::ReadPixels() {
    // A converted copy is returned, so later drawing does not alter it and the caller owns it.
    if (Raster()) {
        return SdlSurfacePtr(SDL_ConvertSurfaceFormat(_target, SDL_PIXELFORMAT_ARGB8888, 0));
    }
    const int w = OutputWidth();
    const int h = OutputHeight();
    SdlSurfacePtr copy(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!copy) {
        return nullptr;
    }
    // SDL does not promise what the back buffer holds once it has been presented, so with an SDL
    // renderer the frame should be read before Present.
    if (SDL_RenderReadPixels(_renderer.get(), nullptr, SDL_PIXELFORMAT_ARGB8888, copy->pixels,
                             copy->pitch) != 0) {
        return nullptr;
    }
    return copy;
}

// Returns nothing on success and a message on failure, so a caller must treat a filled result as
// the error.
std::optional<std::string> Renderer::SavePng(const std::filesystem::path& path) {
    SdlSurfacePtr pixels = ReadPixels();
    if (!pixels) {
        return std::string("cannot read the frame: ") + SDL_GetError();
    }
    // The frame is opaque; a PNG without alpha keeps viewers from showing a checkerboard.
    SdlSurfacePtr opaque(SDL_ConvertSurfaceFormat(pixels.get(), SDL_PIXELFORMAT_RGB24, 0));
    if (!opaque) {
        return std::string("cannot convert the frame: ") + SDL_GetError();
    }
    std::string unavailable;
    // When the image library cannot be had, Load returns null and leaves the reason in
    // `unavailable`.
    const ImageApi* image = ImageApi::Load(unavailable);
    if (image == nullptr) {
        return "cannot write " + path.string() + ": " + unavailable;
    }
    if (image->save_png(opaque.get(), path.string().c_str()) != 0) {
        // IMG_GetError is SDL_image's name for SDL_GetError, so it needs no entry in ImageApi.
        return "cannot write " + path.string() + ": " + IMG_GetError();
    }
    return std::nullopt;
}

}  // namespace quendle::engine::render

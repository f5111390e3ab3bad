#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/geometry/Affine2D.h"
#include "engine/geometry/Rect.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Color.h"
#include "engine/render/DrawRecord.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/FontWeight.h"
#include "engine/render/HorizontalAlignment.h"
#include "engine/render/PixelRect.h"
#include "engine/render/RadialPattern.h"
#include "engine/render/RadialPatternRaster.h"
#include "engine/render/RendererKind.h"
#include "engine/render/SdlPointers.h"
#include "engine/render/ShapeCache.h"
#include "engine/render/SoftwareRaster.h"
#include "engine/render/TextTexture.h"

namespace quendle::engine::render {

/// Counts of one frame's work, for tests and benchmarks.
struct RenderStats {
    std::uint64_t drawCalls = 0;    ///< blits, fills and geometry submitted
    std::uint64_t textRenders = 0;  ///< texts shaped and rasterised
    std::uint64_t framesPresented = 0;
};

/// Draws the frames. Two back ends: the software rasteriser (SoftwareRaster), drawing straight
/// into an offscreen surface (headless runs) or into the window's framebuffer surface; and an
/// accelerated SDL_Renderer in a window. Shapes are given in a local space with the transform
/// from it to output pixels, so rotated and scaled nodes need nothing special: axis-aligned
/// shapes are snapped to whole pixels and drawn from cached nine-patch pictures; anything else
/// is drawn antialiased from its exact outline (coverage per pixel in software, feathered
/// triangles through SDL). Main thread only.
class Renderer {
public:
    /// Software draws into the window's framebuffer surface (set SDL_FRAMEBUFFER_ACCELERATION
    /// to "0" before the window is made, or SDL backs that surface with OpenGL); Accelerated
    /// asks SDL for a GPU renderer and falls back to software when it cannot have one (Kind()
    /// tells which one runs). Fails with std::runtime_error when neither can start.
    static std::unique_ptr<Renderer> CreateForWindow(SDL_Window* window, RendererKind kind,
                                                     bool vsync,
                                                     std::filesystem::path fontDirectory = {});
    /// The software rasteriser drawing into a `width` x `height` surface; no window needed.
    static std::unique_ptr<Renderer> CreateOffscreen(int width, int height,
                                                     std::filesystem::path fontDirectory = {});
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    [[nodiscard]] RendererKind Kind() const { return _kind; }
    /// Size of the output in physical pixels.
    [[nodiscard]] int OutputWidth() const;
    [[nodiscard]] int OutputHeight() const;
    /// Offscreen renderers only: replaces the surface (content is lost).
    void ResizeOffscreen(int width, int height);

    /// Starts a frame: clears to `clear`, resets the clip and the frame's counters. `painted`,
    /// when given, is a part of the output (in pixels) that the frame is sure to paint opaquely
    /// itself; the software rasteriser then clears only around it.
    void BeginFrame(Color clear, std::optional<geometry::Rect> painted = std::nullopt);
    /// Starts a frame that keeps the last frame's pixels (software rasteriser only): resets the
    /// clip and the frame's counters and clears nothing. What is drawn next, under clips, redraws
    /// parts of the last frame.
    void ContinueFrame();
    /// Shows the frame (a no-op for the offscreen surface beyond finishing the drawing).
    void Present();
    /// Shows only `rects` of the frame (output pixels) where the back end can; the accelerated
    /// one shows the whole frame.
    void PresentRects(const std::vector<PixelRect>& rects);

    /// Until EndRecording, drawing calls draw nothing and are appended to `into` instead, each
    /// with a key of everything that decides its pixels and the pixels it can touch (see
    /// DamageRegions). Clips still nest as when drawing.
    void BeginRecording(std::vector<DrawRecord>& into);
    void EndRecording();
    /// Who the calls recorded from now on belong to (DrawRecord::owner).
    void SetRecordOwner(const void* owner) { _recordOwner = owner; }

    /// Clipping to an axis-aligned pixel rectangle, nested by intersection.
    void PushClip(const geometry::Rect& pixels);
    void PopClip();
    [[nodiscard]] std::optional<geometry::Rect> CurrentClip() const;
    /// Restricts all drawing to `limit` (output pixels) on top of the clips, without changing
    /// what the pixels inside it become: for redrawing a part of the last frame. Not part of
    /// CurrentClip; nothing lifts it but another call.
    void LimitTo(std::optional<PixelRect> limit);

    void FillRect(const geometry::Affine2D& toPixels, const geometry::Rect& local, Color color);
    /// `radius` is in local units; it is limited to half the shorter side.
    void FillRoundedRect(const geometry::Affine2D& toPixels, const geometry::Rect& local,
                         float radius, Color color);
    /// An outline `thickness` local units wide, drawn inside `local`.
    void StrokeRoundedRect(const geometry::Affine2D& toPixels, const geometry::Rect& local,
                           float radius, float thickness, Color color);
    /// A soft shadow of the rounded rectangle `local` moved by `offset` (local units), fading
    /// over `blur` units on each side of its edge. When `covered`, an opaque rounded rectangle
    /// is about to be drawn over `local` itself, and the shadow under it is skipped.
    void DrawShadow(const geometry::Affine2D& toPixels, const geometry::Rect& local, float radius,
                    float blur, geometry::Vector2 offset, Color color, bool covered);
    void DrawBitmap(const std::shared_ptr<Bitmap>& bitmap, const geometry::Affine2D& toPixels,
                    const geometry::Rect& local, Color tint);
    /// Draws `pattern` in the circle that fills the square `local`, tinted by `tint`. The
    /// software rasteriser draws it from per-pixel tables (RadialPatternRaster) when `toPixels`
    /// only turns, scales evenly and moves; otherwise, and on the accelerated back end, its
    /// picture is drawn as DrawBitmap does.
    void DrawRadialPattern(const RadialPattern& pattern, const geometry::Affine2D& toPixels,
                           const geometry::Rect& local, Color tint);
    /// Draws the texture over `local`; when that maps to the texture's own pixel size it is
    /// copied 1:1 at a whole-pixel position, which keeps text crisp.
    void DrawText(const TextTexture& text, const geometry::Affine2D& toPixels,
                  const geometry::Rect& local, Color color);

    /// Shapes and rasterises `text` (UTF-8; "\n" breaks lines) at `pixelSize`, wrapping lines at
    /// `wrapWidth` pixels when that is positive. Empty text gives nullptr. A missing font file
    /// throws (see FontLibrary).
    std::unique_ptr<TextTexture> RenderText(std::string_view text, FontWeight weight, int pixelSize,
                                            int wrapWidth, HorizontalAlignment alignment);

    /// A copy of the current output, 32-bit ARGB; nullptr when SDL cannot read it.
    [[nodiscard]] SdlSurfacePtr ReadPixels();
    /// Writes the current output as a PNG. An error (the folder is missing, the disk is full) is
    /// returned as its message; nothing on success.
    std::optional<std::string> SavePng(const std::filesystem::path& path);

    [[nodiscard]] const RenderStats& Stats() const { return _stats; }
    [[nodiscard]] std::uint64_t Id() const { return _id; }
    /// The SDL renderer of the accelerated back end; nullptr for the software rasteriser.
    [[nodiscard]] SDL_Renderer* Native() const { return _renderer.get(); }
    ShapeCache& Shapes() { return _shapes; }

private:
    Renderer(SDL_Window* window, SdlRendererPtr renderer, SdlSurfacePtr surface, RendererKind kind,
             std::filesystem::path fontDirectory);

    [[nodiscard]] bool Raster() const { return !_renderer; }
    /// The output's width (x) and height (y) in physical pixels.
    [[nodiscard]] SDL_Point OutputSize() const;
    static PixelRect Snap(const geometry::Affine2D& toPixels, const geometry::Rect& local);
    void Fill(const PixelRect& r, Color color);
    void Blit(const ShapeCache::Patch& patch, const SDL_Rect& src, int x, int y, int w, int h,
              Color color, const PixelRect* exclude = nullptr);
    void NinePatch(const ShapeCache::Patch& patch, const PixelRect& r, bool withCentre, Color color,
                   const PixelRect* exclude = nullptr);
    void Outline(const geometry::Affine2D& toPixels, const geometry::Rect& local, float radius,
                 float thickness, float blur, int kind, Color color, bool fillInner);
    void Geometry(const geometry::Affine2D& toPixels, const geometry::Rect& local, float radius,
                  const std::vector<std::pair<float, float>>& rings, Color color, bool fillInner);
    SDL_Texture* TextureFor(const std::shared_ptr<Bitmap>& bitmap);
    void CopyPicture(SDL_Surface* picture, SDL_Texture* texture, const geometry::Affine2D& toPixels,
                     const geometry::Rect& local, Color tint, bool maskOnly);
    void ApplyClip();
    void AcquireTarget();
    /// While recording: appends a call of kind `op` that can touch `touched` (before the clip)
    /// and whose pixels depend on `values`; returns whether the call is to be left undrawn.
    bool Record(int op, const geometry::Affine2D& toPixels, const geometry::Rect& local,
                Color color, std::initializer_list<float> values, std::uint64_t picture,
                const PixelRect& touched, const PixelRect& opaque = {});
    /// The pixels an axis-aligned opaque fill of `local` (corner `radius`) replaces outright.
    PixelRect OpaqueInterior(const geometry::Affine2D& toPixels, const geometry::Rect& local,
                             float radius, Color color);

    SDL_Window* _window = nullptr;
    // Declared before the renderer so that it goes after it: the renderer may draw into it.
    SdlSurfacePtr _surface;  // offscreen target, or a conversion buffer for the window
    // Every texture below belongs to this renderer and must be destroyed before it.
    SdlRendererPtr _renderer;        // the accelerated back end only
    SDL_Surface* _target = nullptr;  // where the software rasteriser draws this frame
    SoftwareRaster _raster;
    RadialPatternRaster _radialPatterns;
    RendererKind _kind;
    std::uint64_t _id;
    FontLibrary _fonts;
    ShapeCache _shapes;
    std::vector<geometry::Rect> _clips;
    std::optional<PixelRect> _limit;
    std::vector<DrawRecord>* _recording = nullptr;
    const void* _recordOwner = nullptr;
    struct CachedBitmap {
        std::weak_ptr<Bitmap> bitmap;
        SdlTexturePtr texture;
    };
    std::map<std::uint64_t, CachedBitmap> _bitmaps;
    RenderStats _stats;
};

}  // namespace quendle::engine::render

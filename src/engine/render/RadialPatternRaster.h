#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/geometry/Vector2.h"
#include "engine/render/PixelRect.h"
#include "engine/render/RadialPattern.h"
#include "engine/render/SoftwareRaster.h"

namespace quendle::engine::render {

/// Draws a RadialPattern, turned by any angle, into a 32-bit surface on the CPU. For each
/// pixel of the circle it keeps, once per pattern, size and place, the pixel's angle, the
/// radial profile there and which averaged angular table to read (RadialPattern); a frame is
/// then, row by row, a table read per pixel and a blend of the row's span (PixelSpans), about
/// what a plain blend of the circle's area costs, whatever the angle.
class RadialPatternRaster {
public:
    /// Where and how large the circle is, in output pixels, and the part of the output to draw.
    struct Placement {
        geometry::Vector2 centre;
        float radius = 0.0F;
        PixelRect bounds;  // already clipped to the target
    };

    /// Blends `pattern`, turned clockwise by `degrees`, over `target` in `tint` (its colour
    /// times the pattern's). The tables are made again only when the pattern or `placement`
    /// differs from the last call.
    void Draw(SDL_Surface& target, const RadialPattern& pattern, const Placement& placement,
              float degrees, SoftwareRaster::Rgba tint);

    /// Pixels the tables cover (for tests and benchmarks).
    [[nodiscard]] std::size_t TablePixels() const { return _pixels.size(); }
    /// How many times the tables were made.
    [[nodiscard]] std::uint64_t Builds() const { return _builds; }

private:
    struct Span {
        int y = 0;
        int x0 = 0;
        int x1 = 0;
        std::size_t first = 0;  // its first pixel in _pixels
    };

    void Build(const RadialPattern& pattern, const Placement& placement);
    /// Whether the tables made for the last placement serve `placement`: the same bounds, and
    /// a centre and radius within rounding of a turn's arithmetic (a turned node's centre moves
    /// by a few millionths of a pixel from frame to frame).
    [[nodiscard]] bool Serves(const Placement& placement) const;

    std::uint64_t _patternId = 0;
    Placement _placement{};
    std::vector<Span> _spans;
    // Per pixel: angle (16 bits, a turn is 65536) << 16 | angular table << 8 | radial alpha.
    std::vector<std::uint32_t> _pixels;
    std::uint64_t _builds = 0;
};

}  // namespace quendle::engine::render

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
///
/// The rows are taken in runs of eight pixels, each of which knows the range of angles,
/// tables and radial alphas of its pixels: a run whose angles all fall where the pattern is
/// empty is left alone, one wholly inside a ray is blended from its radial alphas alone, and
/// one where both profiles are full is a plain blend of one colour. Each gives exactly the
/// pixels the per-pixel reading would.
class RadialPatternRaster {
public:
    /// Where and how large the circle is, in output pixels, and the parts of the output it is
    /// kept for and drawn in.
    struct Placement {
        geometry::Vector2 centre;
        float radius = 0.0F;
        /// The part of the target the tables are made for (the circle's box on the target).
        PixelRect extent;
        /// The part drawn this time (the extent under the clips), within `extent`.
        PixelRect bounds;
    };

    /// Blends `pattern`, turned clockwise by `degrees`, over `target` in `tint` (its colour
    /// times the pattern's). The tables are made again only when the pattern, the circle or
    /// its extent differs from the last call; any part of the extent may be drawn from them.
    void Draw(SDL_Surface& target, const RadialPattern& pattern, const Placement& placement,
              float degrees, SoftwareRaster::Rgba tint);

    /// The alpha (0..255) the pattern, turned by `degrees`, gives the pixel (x, y) of the last
    /// drawn placement, read from its tables pixel by pixel (0 outside them; for tests).
    [[nodiscard]] std::uint8_t AlphaAt(const RadialPattern& pattern, int x, int y,
                                       float degrees) const;

    /// What is done with a run: left alone, blended in one colour and alpha, blended from its
    /// radial alphas (the angular profile is full there), or read pixel by pixel.
    enum class Kind : std::uint8_t { Empty, Solid, Radial, Mixed };

    /// The runs of the last Draw by what was done with them.
    struct RunCounts {
        std::uint64_t empty = 0;   ///< left alone
        std::uint64_t solid = 0;   ///< blended in one colour and alpha
        std::uint64_t radial = 0;  ///< blended from their radial alphas
        std::uint64_t mixed = 0;   ///< read pixel by pixel
    };
    [[nodiscard]] const RunCounts& LastRuns() const { return _lastRuns; }

    /// Pixels the tables cover (for tests and benchmarks).
    [[nodiscard]] std::size_t TablePixels() const { return _pixels.size(); }
    /// How many times the tables were made.
    [[nodiscard]] std::uint64_t Builds() const { return _builds; }

    /// Pixels of a run: the unit that is left out, filled plainly or read pixel by pixel.
    static constexpr int RunPixels = 8;

private:
    struct Span {
        int x0 = 0;
        int x1 = 0;                // empty when x1 <= x0
        std::size_t first = 0;     // its first pixel in _pixels
        std::size_t firstRun = 0;  // its first run in _runs
    };
    /// Radial alphas of a run's pixels: all 0, all 255, or any.
    enum class Fade : std::uint8_t { None, Full, Some };
    /// What the pixels of one run of a span hold: the angles from `from` to `to` going the
    /// short way round (a row's angles turn one way), their tables and their radial alphas.
    struct Run {
        std::uint16_t from = 0;
        std::uint16_t to = 0;
        std::uint8_t levelMin = 0;
        std::uint8_t levelMax = 0;
        Fade fade = Fade::Some;
        std::uint8_t unused = 0;
    };

    void Build(const RadialPattern& pattern, const Placement& placement);
    /// Whether the tables made for the last placement serve `placement`: the same extent, and
    /// a centre and radius within rounding of a turn's arithmetic (a turned node's centre moves
    /// by a few millionths of a pixel from frame to frame).
    [[nodiscard]] bool Serves(const Placement& placement) const;
    [[nodiscard]] static Kind KindOf(const Run& run, const RadialPattern& pattern,
                                     std::uint32_t offset);

    std::uint64_t _patternId = 0;
    Placement _placement{};
    int _firstRow = 0;
    std::vector<Span> _spans;  // one per row of the extent from _firstRow
    // Per pixel: angle (16 bits, a turn is 65536) << 16 | angular table << 8 | radial alpha.
    std::vector<std::uint32_t> _pixels;
    std::vector<Run> _runs;
    std::vector<Kind> _kinds;  // of the runs of the row being drawn
    std::uint64_t _builds = 0;
    RunCounts _lastRuns;
};

}  // namespace quendle::engine::render

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/render/Bitmap.h"
#include "engine/render/Color.h"

namespace quendle::engine::render {

/// A round picture given by two profiles around its centre, in one colour: the alpha of a
/// pixel is colour.a × angular(turn) × radial(radius), where `turn` (0..1) is the pixel's angle
/// measured from the left, going clockwise on screen (turn = (atan2(dy, dx) + π) / 2π with y
/// pointing down) and `radius` its distance from the centre as a fraction of the picture's
/// radius (nothing at 1 and beyond). A sunburst is a periodic angular profile and a fade.
///
/// The software rasteriser draws it from tables made here once (RadialPatternRaster), so that
/// turning it costs a table read and a blend per pixel instead of a filtered, turned picture.
/// Those tables hold the angular profile averaged over arcs of several widths: a pixel near the
/// centre reads a wider average than one near the rim, which keeps the rays antialiased where
/// they meet and as soft as the `resolution`-pixel picture that an accelerated renderer turns
/// instead (Picture()).
class RadialPattern {
public:
    /// Entries of an angular table per turn (a power of two).
    static constexpr int AngleSteps = 4096;
    /// Entries of the radial table from the centre to the rim.
    static constexpr int RadiusSteps = 1024;

    struct Description {
        std::function<float(float turn)> angular;
        std::function<float(float radius)> radial;
        Color color = Color::White();
        /// Pixels across the picture at which the pattern was designed to be seen.
        int resolution = 512;
    };

    /// Throws std::invalid_argument for a missing profile or a resolution that is not positive.
    explicit RadialPattern(Description description);

    [[nodiscard]] Color GetColor() const { return _description.color; }
    [[nodiscard]] int Resolution() const { return _description.resolution; }
    /// Unique per pattern for the life of the process (tables made from it are keyed by it).
    [[nodiscard]] std::uint64_t Id() const { return _id; }

    /// How many averaged angular tables there are; table 0 is the profile itself.
    [[nodiscard]] int Levels() const { return static_cast<int>(_angular.size() / AngleSteps); }
    /// The table to read for a pixel that spans `steps` angular entries (its arc and the
    /// picture's softness together).
    [[nodiscard]] int LevelFor(float steps) const;
    /// Levels() × AngleSteps entries (0..255), table after table, and three more bytes, so that
    /// any entry can be read as the low byte of 32 bits.
    [[nodiscard]] const std::uint8_t* AngularTables() const { return _angular.data(); }
    /// The radial profile (0..255) at `radius` (0 at the centre, 1 at the rim; 0 beyond).
    [[nodiscard]] std::uint8_t RadialAt(float radius) const;
    /// What table `level` holds from entry `first` to `last` (both included; the range goes on
    /// round the turn when `last` < `first`): nothing but 0, nothing but 255, or anything else
    /// (also said of a uniform range longer than MaxUniformRun entries). It lets the rasteriser
    /// leave out, or blend plainly, pixels whose angles all fall there.
    enum class Coverage : std::uint8_t { None, Partial, Full };
    static constexpr int MaxUniformRun = 255;
    [[nodiscard]] Coverage CoverageIn(int level, int first, int last) const;

    /// The pattern as a `resolution`-pixel square picture, made on first use.
    [[nodiscard]] const std::shared_ptr<Bitmap>& Picture() const;

private:
    Description _description;
    std::uint64_t _id;
    std::vector<std::uint8_t> _angular;
    // Per table and entry, how many entries from it on (round the turn, up to MaxUniformRun)
    // are 0, in the low byte, and 255, in the high one: a range is known from one read.
    std::vector<std::uint16_t> _uniform;
    std::vector<std::uint8_t> _radial;
    mutable std::shared_ptr<Bitmap> _picture;
};

inline RadialPattern::Coverage RadialPattern::CoverageIn(int level, int first, int last) const {
    const std::uint32_t runs =
        _uniform[(static_cast<std::size_t>(level) * AngleSteps) + static_cast<std::size_t>(first)];
    const auto others = static_cast<std::uint32_t>(last - first) & (AngleSteps - 1U);
    if ((runs & 0xFFU) > others) {
        return Coverage::None;
    }
    return (runs >> 8U) > others ? Coverage::Full : Coverage::Partial;
}

}  // namespace quendle::engine::render

#include "engine/render/RadialPattern.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <utility>

namespace quendle::engine::render {

namespace {

std::atomic<std::uint64_t> nextPatternId{1};

// Averaged tables widen by half an octave each: table k averages over 2^(k/2) entries, up to a
// quarter turn, past which every sunburst worth drawing is flat anyway.
constexpr int WidestLevel = 20;
// Samples of the profile per angular entry, from which the averages are taken.
constexpr int Subsamples = 4;

std::uint8_t ToByte(float value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0.0F, 1.0F) * 255.0F + 0.5F);
}

}  // namespace

RadialPattern::RadialPattern(Description description)
    : _description(std::move(description)), _id(nextPatternId++) {
    if (!_description.angular || !_description.radial) {
        throw std::invalid_argument("RadialPattern needs an angular and a radial profile");
    }
    if (_description.resolution <= 0) {
        throw std::invalid_argument("RadialPattern needs a positive resolution");
    }
    // The profile's integral over the turn, sampled finely, so that an average over any arc is
    // a difference of two interpolated sums.
    constexpr int Fine = AngleSteps * Subsamples;
    std::vector<double> sum(Fine + 1, 0.0);
    for (int i = 0; i < Fine; ++i) {
        const float turn = (static_cast<float>(i) + 0.5F) / static_cast<float>(Fine);
        sum[i + 1] = sum[i] + std::clamp(_description.angular(turn), 0.0F, 1.0F);
    }
    const auto integral = [&](double fine) {  // over [0, fine), any fine, periodic
        const double turns = std::floor(fine / Fine);
        const double within = fine - turns * Fine;
        const auto whole = static_cast<int>(within);
        const double part = within - whole;
        const double next = whole + 1 <= Fine ? sum[whole + 1] : sum[Fine];
        return turns * sum[Fine] + sum[whole] + (next - sum[whole]) * part;
    };
    // Three bytes past the last table, so that a reader may load any entry as 32 bits.
    _angular.resize((static_cast<std::size_t>(WidestLevel + 1) * AngleSteps) + 3);
    for (int level = 0; level <= WidestLevel; ++level) {
        const double width = std::exp2(level * 0.5) * Subsamples;
        std::uint8_t* table = _angular.data() + static_cast<std::ptrdiff_t>(level) * AngleSteps;
        for (int i = 0; i < AngleSteps; ++i) {
            const double centre = (i + 0.5) * Subsamples;
            const double average =
                (integral(centre + width * 0.5) - integral(centre - width * 0.5)) / width;
            table[i] = ToByte(static_cast<float>(average));
        }
    }
    _uniform.assign(static_cast<std::size_t>(WidestLevel + 1) * AngleSteps, 0);
    for (int level = 0; level <= WidestLevel; ++level) {
        const std::uint8_t* table =
            _angular.data() + static_cast<std::ptrdiff_t>(level) * AngleSteps;
        std::uint16_t* uniform = _uniform.data() + static_cast<std::ptrdiff_t>(level) * AngleSteps;
        // From the last entry back, twice round, so that runs reaching past the end are whole.
        int zeros = 0;
        int fulls = 0;
        for (int k = 2 * AngleSteps - 1; k >= 0; --k) {
            const std::uint8_t entry = table[k % AngleSteps];
            zeros = entry == 0 ? std::min(zeros + 1, MaxUniformRun) : 0;
            fulls = entry == 255 ? std::min(fulls + 1, MaxUniformRun) : 0;
            uniform[k % AngleSteps] = static_cast<std::uint16_t>(zeros | (fulls << 8));
        }
    }
    _radial.resize(RadiusSteps + 1);
    for (int i = 0; i < RadiusSteps; ++i) {
        _radial[i] = ToByte(_description.radial(static_cast<float>(i) / RadiusSteps));
    }
    _radial[RadiusSteps] = 0;
}

int RadialPattern::LevelFor(float steps) const {
    if (!(steps > 1.0F)) {
        return 0;
    }
    const auto level = static_cast<int>(std::lround(2.0F * std::log2(steps)));
    return std::clamp(level, 0, Levels() - 1);
}

std::uint8_t RadialPattern::RadialAt(float radius) const {
    if (!(radius >= 0.0F) || radius >= 1.0F) {
        return 0;
    }
    const float at = radius * RadiusSteps;
    const auto i = static_cast<int>(at);
    const float part = at - static_cast<float>(i);
    return static_cast<std::uint8_t>(static_cast<float>(_radial[i]) * (1.0F - part) +
                                     static_cast<float>(_radial[i + 1]) * part + 0.5F);
}

const std::shared_ptr<Bitmap>& RadialPattern::Picture() const {
    if (_picture) {
        return _picture;
    }
    const int size = _description.resolution;
    const float half = static_cast<float>(size) * 0.5F;
    const Color color = _description.color;
    _picture = Bitmap::Generate(size, size, [&](int x, int y) {
        const float dx = (static_cast<float>(x) + 0.5F - half) / half;
        const float dy = (static_cast<float>(y) + 0.5F - half) / half;
        const float radius = std::sqrt(dx * dx + dy * dy);
        if (radius >= 1.0F) {
            return Color::Clear();
        }
        const float turn =
            (std::atan2(dy, dx) + std::numbers::pi_v<float>) / (2.0F * std::numbers::pi_v<float>);
        return color.WithAlpha(color.a * _description.angular(turn) * _description.radial(radius));
    });
    return _picture;
}

}  // namespace quendle::engine::render

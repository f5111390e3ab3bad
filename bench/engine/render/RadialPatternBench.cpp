// A sunburst of 14 soft rays fading towards its rim, as large as the win screen's at 540 x 960
// (a 475 px radius about the board's centre, most of it on the target): making its pattern,
// making the raster's tables for it with a first frame, and drawing one turned frame of it.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/render/RadialPattern.h"
#include "engine/render/RadialPatternRaster.h"
#include "engine/render/SdlPointers.h"

namespace {

using namespace quendle::engine;

float Smoothstep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0F, 1.0F);
    return t * t * (3.0F - 2.0F * t);
}

render::RadialPattern::Description Rays() {
    render::RadialPattern::Description d;
    d.angular = [](float turn) {
        const float wedges = turn * 14.0F;
        return Smoothstep(0.22F, 0.27F, std::fabs(wedges - std::floor(wedges) - 0.5F));
    };
    d.radial = [](float radius) {
        return (1.0F - Smoothstep(0.55F, 1.0F, radius)) * Smoothstep(0.0F, 0.12F, radius);
    };
    d.color = render::Color::FromHex(0xFFFFFFB3);
    d.resolution = 384;
    return d;
}

constexpr render::PixelRect Screen{0, 0, 540, 960};

render::RadialPatternRaster::Placement WinScreenPlacement(render::PixelRect bounds) {
    return {{270.0F, 495.0F}, 475.0F, Screen, bounds};
}

render::SdlSurfacePtr Target() {
    render::SdlSurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, Screen.Width(), Screen.Height(),
                                                                32, SDL_PIXELFORMAT_ARGB8888));
    SDL_FillRect(target.get(), nullptr, 0xFFDCEBFFU);
    return target;
}

void BM_RadialPatternMake(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::make_unique<render::RadialPattern>(Rays()));
    }
}
BENCHMARK(BM_RadialPatternMake)->Unit(benchmark::kMillisecond);

// The tables and the first frame drawn from them, with a new raster each time.
void BM_RadialPatternTables(benchmark::State& state) {
    const render::RadialPattern pattern(Rays());
    const render::SdlSurfacePtr target = Target();
    for (auto _ : state) {
        render::RadialPatternRaster raster;
        raster.Draw(*target, pattern, WinScreenPlacement(Screen), 0.0F, {255, 255, 255, 179});
        benchmark::DoNotOptimize(raster.TablePixels());
    }
}
BENCHMARK(BM_RadialPatternTables)->Unit(benchmark::kMillisecond);

// A frame of the turning rays over the whole target, a little further turned each time.
void BM_RadialPatternFrame(benchmark::State& state) {
    const render::RadialPattern pattern(Rays());
    const render::SdlSurfacePtr target = Target();
    render::RadialPatternRaster raster;
    float degrees = 0.0F;
    for (auto _ : state) {
        raster.Draw(*target, pattern, WinScreenPlacement(Screen), degrees, {255, 255, 255, 179});
        degrees += 0.7F;
        benchmark::ClobberMemory();
    }
    const render::RadialPatternRaster::RunCounts& runs = raster.LastRuns();
    const auto total = static_cast<double>(runs.empty + runs.solid + runs.radial + runs.mixed);
    state.counters["empty"] = static_cast<double>(runs.empty) / total;
    state.counters["solid"] = static_cast<double>(runs.solid) / total;
    state.counters["radial"] = static_cast<double>(runs.radial) / total;
    state.counters["mixed"] = static_cast<double>(runs.mixed) / total;
}
BENCHMARK(BM_RadialPatternFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

// Frames drawn from their damage, headless with the software renderer at 540 x 960 on the fixed
// time step, through the real app loop:
//
// - BM_ConsentFormOverPreloaderFrame: a frame of the first start's consent form waiting over the
//   preloader. The form is still and the preloader's wave beneath its card rests, so a frame
//   draws and presents nothing (drawn and presented 0 per frame).
// - BM_LevelScreenOneCellChangesFrame: a frame of level 1's screen in which the selected cell's
//   number changes (typed and cleared in turn): only the cell's rectangles are redrawn
//   (drawn_pixels is the share of the window they hold).
//
//   build/release/bench/engine/render/damage/bench_engine_render_damage
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "core_game/preview/PreviewMode.h"
#include "engine/app/App.h"
#include "engine/render/DamageRegions.h"
#include "engine/script/Script.h"
#include "engine/script/ScriptRunner.h"
#include "main/app/GameApplication.h"

namespace {

namespace fs = std::filesystem;
using namespace quendle;

constexpr int Width = 540;
constexpr int Height = 960;

/// Headless at 540 x 960 on the fixed time step, silent.
engine::app::AppSettings Settings() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::app::AppSettings settings;
    settings.headless = true;
    settings.fixedTimeStep = true;
    settings.windowWidth = Width;
    settings.windowHeight = Height;
    return settings;
}

/// The share of the window the last frame redrew (0 when it drew nothing).
double DrawnShare(const engine::app::App& app) {
    return static_cast<double>(engine::render::DamageRegions::Area(app.Drawing().LastDamage())) /
           (static_cast<double>(Width) * Height);
}

void BM_ConsentFormOverPreloaderFrame(benchmark::State& state) {
    const fs::path data =
        fs::temp_directory_path() / ("quendle-damage-bench-" + std::to_string(::getpid()));
    fs::remove_all(data);
    {
        main::app::GameOptions options;
        options.app = Settings();
        options.dataFolder = data;
        options.assetsFolder = fs::path(QUENDLE_SOURCE_DIR) / "assets";
        main::app::GameApplication game(options);
        std::ostringstream out;
        const auto result =
            engine::script::ScriptRunner(game.App(), out)
                .Run(engine::script::Script::Parse(
                    "wait-until-active ConsentForm/Card/Consent\nframes 10\n", "consent"));
        if (result.exitCode != 0) {
            state.SkipWithError(out.str().c_str());
        } else {
            const engine::app::FrameDrawer& drawing = game.App().Drawing();
            const auto drawn = drawing.WholeFrames() + drawing.PartialFrames();
            const auto presented = game.App().GetRenderer().Stats().framesPresented;
            for (auto _ : state) {
                game.App().RunFrame();
            }
            state.counters["drawn"] = benchmark::Counter(
                static_cast<double>(drawing.WholeFrames() + drawing.PartialFrames() - drawn),
                benchmark::Counter::kAvgIterations);
            state.counters["presented"] = benchmark::Counter(
                static_cast<double>(game.App().GetRenderer().Stats().framesPresented - presented),
                benchmark::Counter::kAvgIterations);
        }
    }
    fs::remove_all(data);
}
BENCHMARK(BM_ConsentFormOverPreloaderFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_LevelScreenOneCellChangesFrame(benchmark::State& state) {
    engine::app::App app(Settings());
    core_game::preview::PreviewOptions options;
    options.screen = core_game::preview::PreviewMode::GameScreenKey;
    options.level = "2,7,6,9,!5,1,4,3,8";
    options.mute = true;
    core_game::preview::PreviewMode preview(app, options);
    auto& grid = *preview.GameScreen()->CurrentGrid();
    for (int i = 0; i < 60; ++i) {
        app.RunFrame();  // settle: first draw, text rasterised, the screen's fades done
    }
    double share = 0.0;
    std::int64_t frames = 0;
    bool typed = false;
    for (auto _ : state) {
        typed = typed ? !grid.ClearSelectedCell() : grid.TypeDigit(3);
        app.RunFrame();
        share += DrawnShare(app);
        ++frames;
    }
    state.counters["drawn_pixels"] = frames > 0 ? share / static_cast<double>(frames) : 0.0;
    state.counters["partial"] = benchmark::Counter(
        static_cast<double>(app.Drawing().PartialFrames()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LevelScreenOneCellChangesFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();

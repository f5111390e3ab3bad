// One frame of the game screen while its 5x5 board plays the check animation, headless with
// the software renderer at 540 x 960 (the game's default headless output), through the real
// app loop: input, scheduler, tweens, component updates, layout and drawing.
//
//   build/release/bench/core_game/screen/bench_core_game_screen

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "core_game/board/Cell.h"
#include "core_game/board/CellState.h"
#include "core_game/preview/PreviewMode.h"
#include "engine/app/App.h"

namespace {

using namespace quendle;

constexpr const char* Level5x5 =
    "!17,!24,!1,!8,!15,!23,!5,!7,!14,!16,!4,!6,!13,!20,!22,!10,!12,!19,!21,!3,!11,!18,!25,!2,!9";

struct Fixture {
    Fixture() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine::app::AppSettings settings;
        settings.headless = true;
        settings.fixedTimeStep = true;
        settings.windowWidth = 540;
        settings.windowHeight = 960;
        app = std::make_unique<engine::app::App>(settings);
        core_game::preview::PreviewOptions options;
        options.screen = core_game::preview::PreviewMode::GameScreenKey;
        options.level = Level5x5;
        options.mute = true;
        preview = std::make_unique<core_game::preview::PreviewMode>(*app, options);
        screen = preview->GameScreen();
        // Every cell filled, the last one wrong: each OK plays the whole wave and fails, so the
        // screen stays.
        screen->CheatCompleteNumbers();
        screen->CurrentGrid()->TypeDigit(1);
        for (int i = 0; i < 30; ++i) {
            app->RunFrame();  // settle: first draw, text rasterised
        }
    }
    ~Fixture() {
        preview.reset();
        app.reset();
    }

    std::unique_ptr<engine::app::App> app;
    std::unique_ptr<core_game::preview::PreviewMode> preview;
    core_game::screen::CoreGameScreen* screen = nullptr;
};

// Every cell of the board flashes at once (in 0.25 s, out 0.25 s): 25 cells fading every frame.
void BM_GameScreenFrameAll25CellsFading(benchmark::State& state) {
    Fixture fixture;
    auto& grid = *fixture.screen->CurrentGrid();
    int frame = 0;
    for (auto _ : state) {
        if (frame % 30 == 0) {
            state.PauseTiming();
            for (auto& cell : grid.cells) {
                cell->SetState(core_game::board::CellState::Correct, 0.0f);
            }
            state.ResumeTiming();
        }
        fixture.app->RunFrame();
        ++frame;
    }
    state.counters["rendered"] = benchmark::Counter(
        static_cast<double>(fixture.app->RenderedFrameCount()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GameScreenFrameAll25CellsFading)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The real check: OK on the full board starts the diagonal wave (1.3 s to the result).
void BM_GameScreenFrameCheckWave(benchmark::State& state) {
    Fixture fixture;
    auto& grid = *fixture.screen->CurrentGrid();
    int frame = 0;
    for (auto _ : state) {
        if (frame % 90 == 0) {
            state.PauseTiming();
            grid.NextStep();  // the board is full: every press checks it again
            state.ResumeTiming();
        }
        fixture.app->RunFrame();
        ++frame;
    }
    state.counters["rendered"] = benchmark::Counter(
        static_cast<double>(fixture.app->RenderedFrameCount()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GameScreenFrameCheckWave)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// A redraw of the whole game screen with nothing animating (the cost every change pays).
void BM_GameScreenFullRedraw(benchmark::State& state) {
    Fixture fixture;
    for (auto _ : state) {
        fixture.app->RedrawAll();
        fixture.app->RunFrame();
    }
}
BENCHMARK(BM_GameScreenFullRedraw)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// A frame of the win screen: the rays turn every frame, so every frame is drawn in full.
void BM_WinScreenFrame(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::app::AppSettings settings;
    settings.headless = true;
    settings.fixedTimeStep = true;
    engine::app::App app(settings);
    core_game::preview::PreviewOptions options;
    options.screen = core_game::preview::PreviewMode::WinScreenKey;
    options.level = Level5x5;
    options.mute = true;
    core_game::preview::PreviewMode preview(app, options);
    for (auto _ : state) {
        app.RunFrame();
    }
    state.counters["rendered"] = benchmark::Counter(static_cast<double>(app.RenderedFrameCount()),
                                                    benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WinScreenFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();

// What a level start and a win screen cost before their first frame: reading the screen's
// layout from its text (assets/layouts/), building it into a scene and setting it up for a
// level of each board size (the board's cells made and filled in).
//
//   build/release/bench/core_game/screen/bench_core_game_screen --benchmark_filter=Start
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

#include "core_game/screen/CoreGameScreen.h"
#include "core_game/screen/GameViewComponents.h"
#include "core_game/screen/WinGameScreen.h"
#include "engine/async/ManualClock.h"
#include "engine/layout/ComponentRegistry.h"
#include "engine/layout/ScreenLayout.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"

namespace {

using namespace quendle;

const char* const Levels[] = {
    "",
    "",
    "",
    "2,7,6,9,!5,1,4,3,8",
    "!16,3,2,13,5,10,11,8,9,6,!7,12,4,15,14,!1",
    "!17,24,1,8,15,23,!5,7,14,16,4,6,!13,20,22,10,12,19,!21,3,11,18,25,2,9",
};

std::string LayoutText(const std::string& key) {
    std::ifstream in(std::string(QUENDLE_SOURCE_DIR) + "/assets/layouts/" + key + ".json");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Stage {
    engine::async::ManualClock clock;
    engine::tween::TweenManager tweens;
    engine::tween::TweenManager::CurrentScope tweenScope{tweens};
    engine::scene::Scene scene;
    engine::scene::Node* canvas = nullptr;

    Stage() {
        canvas = &scene.CreateRoot("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        core_game::screen::RegisterGameViewComponents(engine::layout::ComponentRegistry::Global());
    }
};

void BM_LevelScreenStart(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0));
    Stage stage;
    const std::string text = LayoutText("CoreGameScreen");
    for (auto _ : state) {
        const auto layout = engine::layout::ScreenLayout::Parse(
            "CoreGameScreen", text, engine::layout::ComponentRegistry::Global());
        engine::scene::Node& node = layout->Instantiate(*stage.canvas);
        node.GetComponent<core_game::screen::CoreGameScreen>()->Init(Levels[size], 0);
        state.PauseTiming();
        stage.scene.DestroyImmediate(node);
        stage.tweens.Update(0.0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LevelScreenStart)->DenseRange(3, 5)->Unit(benchmark::kMillisecond);

void BM_WinScreenStart(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0));
    Stage stage;
    const std::string text = LayoutText("WinScreen");
    for (auto _ : state) {
        const auto layout = engine::layout::ScreenLayout::Parse(
            "WinScreen", text, engine::layout::ComponentRegistry::Global());
        engine::scene::Node& node = layout->Instantiate(*stage.canvas);
        node.GetComponent<core_game::screen::WinGameScreen>()->Init(1, Levels[size]);
        state.PauseTiming();
        stage.scene.DestroyImmediate(node);
        stage.tweens.Update(0.0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WinScreenStart)->DenseRange(3, 5)->Unit(benchmark::kMillisecond);

}  // namespace

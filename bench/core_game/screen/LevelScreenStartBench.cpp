// What a level start and a win screen cost before their first frame: reading the screen's
// layout from the assets folder as the catalogue does (with the layouts it instances and the
// theme), building it into a scene and setting it up for a level of each board size (the
// board's cells made and filled in).
//
//   build/release/bench/core_game/screen/bench_core_game_screen --benchmark_filter=Start
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core_game/screen/CoreGameScreen.h"
#include "core_game/screen/GameViewComponents.h"
#include "core_game/screen/WinGameScreen.h"
#include "engine/assets/AssetFiles.h"
#include "engine/assets/AssetIndex.h"
#include "engine/async/ManualClock.h"
#include "engine/layout/ComponentRegistry.h"
#include "engine/layout/FolderLayoutReader.h"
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

struct Stage {
    engine::async::ManualClock clock;
    engine::tween::TweenManager tweens;
    engine::tween::TweenManager::CurrentScope tweenScope{tweens};
    engine::scene::Scene scene;
    engine::scene::Node* canvas = nullptr;
    std::shared_ptr<const engine::assets::AssetFiles> files =
        std::make_shared<const engine::assets::AssetFiles>(
            engine::assets::AssetIndex::Scan(std::string(QUENDLE_SOURCE_DIR) + "/assets"));

    Stage() {
        canvas = &scene.CreateRoot("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        core_game::screen::RegisterGameViewComponents(engine::layout::ComponentRegistry::Global());
    }

    template <class Screen, class SetUp>
    void Start(const std::string& key, const SetUp& setUp) {
        const auto layout = engine::layout::FolderLayoutReader::Read(files, key);
        engine::scene::Node& node = layout->Instantiate(*canvas);
        auto* screen = node.GetComponent<Screen>();
        screen->SetScreenLayout(layout);
        setUp(*screen);
        _screen = &node;
    }

    void Clear() {
        scene.DestroyImmediate(*_screen);
        tweens.Update(0.0);
    }

private:
    engine::scene::Node* _screen = nullptr;
};

void BM_LevelScreenStart(benchmark::State& state) {
    const char* level = Levels[state.range(0)];
    Stage stage;
    for (auto _ : state) {
        stage.Start<core_game::screen::CoreGameScreen>(
            "CoreGameScreen", [level](auto& screen) { screen.Init(level, 0); });
        state.PauseTiming();
        stage.Clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LevelScreenStart)->DenseRange(3, 5)->Unit(benchmark::kMillisecond);

void BM_WinScreenStart(benchmark::State& state) {
    const char* level = Levels[state.range(0)];
    Stage stage;
    for (auto _ : state) {
        stage.Start<core_game::screen::WinGameScreen>(
            "WinScreen", [level](auto& screen) { screen.Init(1, level); });
        state.PauseTiming();
        stage.Clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WinScreenStart)->DenseRange(3, 5)->Unit(benchmark::kMillisecond);

}  // namespace

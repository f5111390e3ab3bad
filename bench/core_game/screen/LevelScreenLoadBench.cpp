// Reading the level screen's layout (assets/layouts/CoreGameScreen.json) as its load does, and
// building one screen from it: the cost a level start pays before its first frame.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

#include "core_game/screen/GameViewComponents.h"
#include "engine/layout/ComponentRegistry.h"
#include "engine/layout/ScreenLayout.h"

namespace {

using namespace quendle;

std::string LevelScreenText() {
    std::ifstream in(std::string(QUENDLE_SOURCE_DIR) + "/assets/layouts/CoreGameScreen.json");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void BM_ParseAndBuildLevelScreen(benchmark::State& state) {
    auto& registry = engine::layout::ComponentRegistry::Global();
    core_game::screen::RegisterGameViewComponents(registry);
    const std::string text = LevelScreenText();
    for (auto _ : state) {
        const auto layout = engine::layout::ScreenLayout::Parse("CoreGameScreen", text, registry);
        auto tree = layout->Build();
        benchmark::DoNotOptimize(tree);
    }
}
BENCHMARK(BM_ParseAndBuildLevelScreen)->Unit(benchmark::kMillisecond);

}  // namespace

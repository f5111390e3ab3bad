// Reading the level screen's layout (assets/layouts/CoreGameScreen.json) as its load does, with
// the layouts it instances, and building one screen from it: the cost a level start pays before
// its first frame (LevelScreenStartBench adds the set-up of a level).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core_game/screen/GameViewComponents.h"
#include "engine/assets/AssetFiles.h"
#include "engine/assets/AssetIndex.h"
#include "engine/layout/ComponentRegistry.h"
#include "engine/layout/FolderLayoutReader.h"

namespace {

using namespace quendle;

void BM_ParseAndBuildLevelScreen(benchmark::State& state) {
    core_game::screen::RegisterGameViewComponents(engine::layout::ComponentRegistry::Global());
    const auto files = std::make_shared<const engine::assets::AssetFiles>(
        engine::assets::AssetIndex::Scan(std::string(QUENDLE_SOURCE_DIR) + "/assets"));
    for (auto _ : state) {
        const auto layout = engine::layout::FolderLayoutReader::Read(files, "CoreGameScreen");
        auto tree = layout->Build();
        benchmark::DoNotOptimize(tree);
    }
}
BENCHMARK(BM_ParseAndBuildLevelScreen)->Unit(benchmark::kMillisecond);

}  // namespace

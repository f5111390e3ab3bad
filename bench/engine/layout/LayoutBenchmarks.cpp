// Cost of screen layouts as data: reading the largest layout (the gallery, about 150 nodes) and
// building one screen from the parsed template.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/layout/ComponentRegistry.h"
#include "engine/layout/ScreenLayout.h"
#include "engine/scene/Scene.h"
#include "engine/ui/gallery/ComponentGallery.h"

namespace {

using namespace quendle::engine;

// Stream buffer iterators copy every character, whitespace included. A file that cannot be opened
// gives an empty string.
std::string GalleryText() {
    std::ifstream in(std::string(QUENDLE_SOURCE_DIR) + "/assets/layouts/Gallery.json");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void BM_ParseGalleryLayout(benchmark::State& state) {
    // Comes before Parse, which is handed this same registry. Both benchmarks register for
    // themselves, so either can run alone under a filter.
    ui::gallery::ComponentGallery::Register(layout::ComponentRegistry::Global());
    const std::string text = GalleryText();
    for (auto _ : state) {
        auto layout =
            layout::ScreenLayout::Parse("Gallery", text, layout::ComponentRegistry::Global());
        benchmark::DoNotOptimize(layout);
    }
    // Adds a throughput figure: 500 iterations over a text of 20,000 bytes would count as
    // 10,000,000 bytes.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseGalleryLayout)->Unit(benchmark::kMicrosecond);

void BM_InstantiateGalleryLayout(benchmark::State& state) {
    ui::gallery::ComponentGallery::Register(layout::ComponentRegistry::Global());
    // Parsed once outside the loop, so only Instantiate is timed.
    const auto layout =
        layout::ScreenLayout::Parse("Gallery", GalleryText(), layout::ComponentRegistry::Global());
    scene::Scene scene;
    for (auto _ : state) {
        scene::Node& root = layout->Instantiate(scene);
        state.PauseTiming();
        // Removes the new nodes with the clock stopped, so the scene does not grow from one
        // iteration to the next.
        scene.DestroyImmediate(root);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InstantiateGalleryLayout)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// Per-frame cost of the tween engine: one update of N running float tweens.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/tween/TweenManager.h"

namespace {

using namespace quendle::engine::tween;

void BM_UpdateRunningTweens(benchmark::State& state) {
    TweenManager tweens;
    std::vector<float> values(static_cast<std::size_t>(state.range(0)));
    for (float& v : values) {
        tweens.To([&v] { return v; }, [&v](float x) { v = x; }, 1.0F, 1.0).SetLoops(-1);
    }
    for (auto _ : state) {
        tweens.Update(1.0 / 60.0);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UpdateRunningTweens)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();

// Making and proving endless levels as the game does on its worker thread.
//
//   build/release/bench/core_game/endless/bench_core_game_endless
//
// `MakeEndless5x5/<k>`: endless level k (a 5x5 one) made from its index (random square, givens
// taken away and rated until the difficulty aimed at) and proved to have one completion; target:
// under 20 ms. `MakeEndless5x5Levels1To60` makes every 5x5 level of the first 60 (the time over
// `levels` is the mean per level).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "core_game/level_tool/EndlessLevelGenerator.h"

namespace {

using quendle::core_game::level_tool::EndlessLevelGenerator;

void MakeEndless(benchmark::State& state) {
    const EndlessLevelGenerator generator;
    const int index = static_cast<int>(state.range(0));
    if (generator.SizeOf(index) != 5) {
        state.SkipWithError("not a 5x5 endless level");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(generator.Make(index));
    }
}

void MakeEndlessLevels1To60(benchmark::State& state) {
    const EndlessLevelGenerator generator;
    std::vector<int> indices;
    for (int index = 1; index <= 60; ++index) {
        if (generator.SizeOf(index) == 5) {
            indices.push_back(index);
        }
    }
    for (auto _ : state) {
        for (const int index : indices) {
            benchmark::DoNotOptimize(generator.Make(index));
        }
    }
    state.counters["levels"] = static_cast<double>(indices.size());
}

double Fastest(const std::vector<double>& values) {
    return *std::min_element(values.begin(), values.end());
}
double Slowest(const std::vector<double>& values) {
    return *std::max_element(values.begin(), values.end());
}

BENCHMARK(MakeEndless)
    ->Name("MakeEndless5x5")
    ->Arg(2)
    ->Arg(20)
    ->Arg(59)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("min", Fastest)
    ->ComputeStatistics("max", Slowest);

BENCHMARK(MakeEndlessLevels1To60)
    ->Name("MakeEndless5x5Levels1To60")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();

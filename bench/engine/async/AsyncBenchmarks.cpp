#include <benchmark/benchmark.h>

#include <vector>

#include "engine/async/Delay.h"
#include "engine/async/ManualClock.h"
#include "engine/async/Task.h"

namespace quendle::engine::async {
namespace {

Task<int> Immediate(int value) {
    co_return value;
}

Task<int> AwaitImmediate(int value) {
    co_return co_await Immediate(value);
}

// Creating a task that completes at once and awaiting it from another task: two frames.
void BM_CreateAndAwaitACompletedTask(benchmark::State& state) {
    int value = 0;
    for (auto _ : state) {
        Task<int> task = AwaitImmediate(value++);
        benchmark::DoNotOptimize(task.GetResult());
    }
}
BENCHMARK(BM_CreateAndAwaitACompletedTask);

// One frame with 10,000 delays pending, none of them due: the cost a frame pays for them.
void BM_FrameWithTenThousandPendingDelays(benchmark::State& state) {
    ManualClock clock;
    std::vector<Task<void>> delays;
    delays.reserve(10'000);
    for (int i = 0; i < 10'000; ++i) {
        delays.push_back(Delay(1e9 + i));  // never due during the run
    }
    for (auto _ : state) {
        clock.Frame();
    }
    state.counters["pending"] = static_cast<double>(clock.GetScheduler().PendingWaitCount());
}
BENCHMARK(BM_FrameWithTenThousandPendingDelays);

// The frame in which all 10,000 delays become due and their tasks resume and end.
void BM_FrameEndingTenThousandDelays(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        ManualClock clock;
        std::vector<Task<void>> delays;
        delays.reserve(10'000);
        for (int i = 0; i < 10'000; ++i) {
            delays.push_back(Delay(0.001 * (i % 10 + 1)));
        }
        state.ResumeTiming();
        clock.Frame(0.1);
        state.PauseTiming();
        delays.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FrameEndingTenThousandDelays)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quendle::engine::async

BENCHMARK_MAIN();

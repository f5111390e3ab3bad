#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/prefs/PreferenceStore.h"

namespace {

namespace fs = std::filesystem;

// A store shaped like the game's: the progress record and a few small entries. The folder is
// the system's temporary folder unless QUENDLE_BENCH_DIR names another (to measure a real disk).
struct Fixture {
    fs::path folder;
    std::unique_ptr<quendle::engine::prefs::PreferenceStore> store;

    Fixture() {
        const char* base = std::getenv("QUENDLE_BENCH_DIR");
        std::string pattern =
            ((base ? fs::path(base) : fs::temp_directory_path()) / "prefs-bench-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
        store =
            std::make_unique<quendle::engine::prefs::PreferenceStore>(folder / "preferences.dat");
        store->SetString("install_date", "1700000000");
        store->SetString("firebase_device_token", std::string(160, 't'));
        store->SetInt("SessionCountKey", 12);
    }
    ~Fixture() { fs::remove_all(folder); }
};

// One durable change: encode, write the temporary, fsync, rename, fsync the folder.
void BM_SetStringDurably(benchmark::State& state) {
    Fixture fixture;
    int level = 0;
    for (auto _ : state) {
        const std::string record =
            R"({"NumberOfNextLevel":)" + std::to_string(level++ % 100) +
            R"(,"ShowedTutorial3x3":true,"ShowedTutorial4x4":false,"ShowedTutorial5x5":false})";
        benchmark::DoNotOptimize(fixture.store->SetString("UserData", record));
    }
}
BENCHMARK(BM_SetStringDurably)->Unit(benchmark::kMicrosecond);

// Opening at start-up: read, check the checksum, parse.
void BM_Open(benchmark::State& state) {
    Fixture fixture;
    fixture.store->SetString("UserData", std::string(200, 'u'));
    for (auto _ : state) {
        quendle::engine::prefs::PreferenceStore store(fixture.folder / "preferences.dat");
        benchmark::DoNotOptimize(store.GetString("UserData"));
    }
}
BENCHMARK(BM_Open)->Unit(benchmark::kMicrosecond);

void BM_GetString(benchmark::State& state) {
    Fixture fixture;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fixture.store->GetString("install_date"));
    }
}
BENCHMARK(BM_GetString);

}  // namespace

BENCHMARK_MAIN();

/*
 * Measures what a remote configuration answer of about 20 KB costs on its way into the game:
 * overlaying it onto the live configuration, compressing it and saving it to disk. The benchmarks
 * build their input with MakeAnswer before the timed loop, so its slow construction is not
 * measured. The saving ones work in a temporary Folder that disappears when the benchmark function
 * returns. The two that go through the storage service must keep ticking a ManualClock until the
 * save task completes, and finish one save before starting the next.
 */
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "common/config_service/DefaultRemoteConfigs.h"
#include "common/config_service/RemoteConfigs.h"
#include "engine/async/ManualClock.h"
#include "engine/device/IDeviceInfo.h"
#include "engine/files/AtomicFileWriter.h"
#include "logger/ILogger.h"
#include "modules/remote_segmentation/ConfigOverlay.h"
#include "modules/remote_segmentation/LocalFileStorageService.h"
#include "modules/remote_segmentation/RemoteData.h"
#include "modules/remote_segmentation/RemoteSegmentationLogger.h"
#include "utils/field_json/FieldJson.h"
#include "utils/gzip/Gzip.h"

namespace {

namespace fs = std::filesystem;
using quendle::common::config_service::DefaultRemoteConfigs;
using quendle::common::config_service::RemoteConfigs;
using quendle::modules::remote_segmentation::ConfigOverlay;
using quendle::modules::remote_segmentation::LocalFileStorageService;
using quendle::modules::remote_segmentation::RemoteData;
using Config = RemoteData<RemoteConfigs>;

// A lower bound, not an exact size: MakeAnswer stops at the first text of 20480 bytes or more, so
// the answer overshoots by less than one filler section.
constexpr std::size_t AnswerBytes = 20 * 1024;

// A backend answer of about 20 KB, shaped like one: the whole envelope, "configs" holding every
// section the game knows (each value different from the defaults) plus the sections the backend
// serves to other clients, which the game ignores, the player and a list of A/B test ids.
std::string MakeAnswer() {
    // The ordered variant of the JSON type keeps insertion order, so the text comes out in the
    // order written here. The 45 below is the value BM_OverlayAnswerOntoDefaults looks for
    // afterwards; change both together.
    nlohmann::ordered_json configs = {
        {"application",
         {{"livesPerLevel", 5},
          {"boosterCount", 7},
          {"boostersPerAds", 2},
          {"infinityBoosters", 1}}},
        {"applovinAds",
         {{"_inter_ads_timeout", {{"key", "inter_ads_timeout"}, {"default_value", 45}}},
          {"_ad_minimum_level", {{"key", "ad_minimum_level"}, {"default_value", 6}}}}},
        {"appsflyer",
         {{"android_package_name", "com.quendle.magicsquares"},
          {"app_store_app_id", "id1234567890"}}},
    };
    nlohmann::ordered_json abTests = nlohmann::ordered_json::array();
    // Gives the 64 ids 1000 to 1063.
    for (int i = 0; i < 64; ++i) {
        abTests.push_back(1000 + i);
    }
    // The doubled braces matter: a list of pairs that start with a string becomes a JSON object,
    // so "user" is an object with one "id". That id, 4815162342, does not fit in 32 bits.
    nlohmann::ordered_json envelope = {
        {"data",
         {{"configs", configs}, {"user", {{"id", 4815162342}}}, {"abTests", {{"id", abTests}}}}},
        {"error", nullptr},
        {"sig", std::string(32, 'f')},
        {"success", true},
    };
    // The whole envelope is written out again each round, so the fixed parts count towards the
    // size too. This is quadratic work, acceptable because it happens outside the measured loops.
    for (int i = 0; quendle::utils::field_json::Dump(envelope).size() < AnswerBytes; ++i) {
        // The index varies the content: feature_3 gets default_value 21, enabled false and
        // variants [3, 4, 5]. The changing numbers keep the sections from being exact copies,
        // which would compress even better.
        envelope["data"]["configs"]["feature_" + std::to_string(i)] = {
            {"key", "feature_key_" + std::to_string(i)},
            {"default_value", i * 7},
            {"enabled", i % 2 == 0},
            {"variants", {i, i + 1, i + 2}},
            {"description", "a remotely tuned value the game does not read"},
        };
    }
    // Uses the same Dump as the loop condition, so the size checked there is the size returned.
    return quendle::utils::field_json::Dump(envelope);
}

// Reads the default configuration asset from the source tree, whose path is fixed at build time,
// so the benchmark can be run from another working directory. An asset that cannot be read as
// DefaultRemoteConfigs ends in an exception carrying the reader's error text.
Config Defaults() {
    std::ifstream file(fs::path(QUENDLE_SOURCE_DIR) / "assets" / "configs" /
                       "DefaultRemoteConfigs.json");
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    auto asset = quendle::utils::field_json::Read<DefaultRemoteConfigs>(text);
    if (!asset) {
        throw std::runtime_error("DefaultRemoteConfigs: " + asset.Error());
    }
    // Just the configs part is filled in; the rest of Config keeps its default-constructed values.
    Config config;
    config.data.configs = asset.Value().RemoteConfigs();
    return config;
}

// The folder is the system's temporary folder unless QUENDLE_BENCH_DIR names another (to
// measure a real disk).
struct Folder {
    fs::path path;
    Folder() {
        const char* base = std::getenv("QUENDLE_BENCH_DIR");
        // Must be a modifiable string ending in six X characters, because mkdtemp writes the
        // unique name over them in place.
        std::string pattern =
            ((base ? fs::path(base) : fs::temp_directory_path()) / "remote-config-bench-XXXXXX")
                .string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        // By now the pattern holds the real folder name. If mkdtemp failed, the constructor has
        // already thrown, so the destructor does not run and nothing is deleted.
        path = pattern;
    }
    // The benchmarks declare their Folder before the writer or storage that uses it. Locals are
    // destroyed in reverse order, so the files are removed after their user is gone.
    ~Folder() { fs::remove_all(path); }
};

// Points the storage service at the benchmark's folder through PersistentDataPath; the other
// answers are fixed placeholders that touch no real device.
class FolderDevice final : public quendle::engine::device::IDeviceInfo {
public:
    explicit FolderDevice(fs::path folder) : _folder(std::move(folder)) {}
    const fs::path& PersistentDataPath() const override { return _folder; }
    bool IsOwnedDataFolder() const override { return true; }
    std::string OwnershipMarkerFileName() const override { return ".owned"; }
    std::string DeviceUniqueIdentifier() const override { return "bench"; }
    std::string PackageIdentifier() const override { return "bench"; }
    std::string Version() const override { return "0"; }
    std::string SystemLanguage() const override { return "English"; }
    std::string PlatformName() const override { return "Linux"; }
    bool IsDebugBuild() const override { return false; }
    quendle::engine::device::ScreenSize GetScreenSize() const override { return {}; }
    quendle::engine::device::ScreenRect GetSafeArea() const override { return {}; }
    bool OpenUrl(std::string_view) override { return false; }
    quendle::engine::device::InternetReachability GetInternetReachability() const override {
        return quendle::engine::device::InternetReachability::NotReachable;
    }

private:
    // A copy of the path, so the reference handed out by PersistentDataPath stays valid as long as
    // this device lives, whatever happens to the Folder it came from.
    fs::path _folder;
};

// Drops every line and reports all levels as disabled, so a caller that asks IsEnabled first can
// skip formatting and logging adds little to the measured save.
class SilentLogger final : public quendle::logger::ILogger {
public:
    void Log(quendle::logger::LogLevel, std::string_view) override {}
    void Log(quendle::logger::LogLevel, const std::exception&, std::string_view) override {}
    bool IsEnabled(quendle::logger::LogLevel) const override { return false; }
    quendle::logger::LogScope BeginScope(std::string_view) override { return {}; }
};

// What Fetch does with an answer: parse, check it is an object, apply it onto the live
// configuration (through a copy, so a refused answer changes nothing).
void BM_OverlayAnswerOntoDefaults(benchmark::State& state) {
    const std::string answer = MakeAnswer();
    const Config defaults = Defaults();
    Config config = defaults;
    for (auto _ : state) {
        auto status = ConfigOverlay::Apply(answer, config);
        // SkipWithError does not leave the loop by itself, hence the explicit break.
        if (!status) {
            state.SkipWithError(status.Error().c_str());
            break;
        }
        benchmark::DoNotOptimize(config);
    }
    // Guards against a fast but meaningless result: a success status alone would not show that the
    // answer's 45 reached the configuration.
    if (config.data.configs.applovinAds._inter_ads_timeout.default_value != 45) {
        state.SkipWithError("the answer was not applied");
    }
    // Lets the library report throughput: 1000 iterations over a 20480-byte answer would count as
    // 20480000 bytes.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * answer.size()));
    state.counters["answer_bytes"] = static_cast<double>(answer.size());
}
BENCHMARK(BM_OverlayAnswerOntoDefaults)->Unit(benchmark::kMicrosecond);

void BM_CompressAnswer(benchmark::State& state) {
    const std::string answer = MakeAnswer();
    // Declared outside the loop so the last size survives it. The input is the same each round, so
    // that one size serves as the counter.
    std::size_t compressed = 0;
    for (auto _ : state) {
        compressed = quendle::utils::gzip::Gzip::Compress(answer).size();
        benchmark::DoNotOptimize(compressed);
    }
    state.counters["gzip_bytes"] = static_cast<double>(compressed);
}
BENCHMARK(BM_CompressAnswer)->Unit(benchmark::kMicrosecond);

// The work of one save on the storage's background thread: compress, then replace the file
// durably (temporary file, fsync, rename, fsync of the folder).
void BM_SaveAnswerGzipDurably(benchmark::State& state) {
    const std::string answer = MakeAnswer();
    Folder folder;
    const quendle::engine::files::AtomicFileWriter writer;
    // The target name stays the same, so the first iteration creates the file and later ones
    // replace it.
    const fs::path target = folder.path / "remote_config_data.config";
    for (auto _ : state) {
        // Compression sits inside the timed loop on purpose; subtract BM_CompressAnswer to
        // estimate the share of the disk.
        const auto result = writer.Write(target, quendle::utils::gzip::Gzip::Compress(answer));
        if (!result) {
            state.SkipWithError(result.message.c_str());
            break;
        }
    }
}
BENCHMARK(BM_SaveAnswerGzipDurably)->Unit(benchmark::kMicrosecond);

// A whole `LocalFileStorageService::Save` as its caller sees it: hand the text over, then tick
// frames (without pause) until the write is confirmed on the main thread.
void BM_SaveThroughStorageService(benchmark::State& state) {
    const std::string answer = MakeAnswer();
    Folder folder;
    quendle::engine::async::ManualClock clock;
    auto logger = std::make_shared<quendle::modules::remote_segmentation::RemoteSegmentationLogger>(
        std::make_shared<SilentLogger>(),
        std::make_shared<quendle::modules::remote_segmentation::RemoteSegmentationSettings>());
    LocalFileStorageService storage(logger, std::make_shared<FolderDevice>(folder.path));
    for (auto _ : state) {
        auto save = storage.Save("remote_config_data", answer);
        // Spins without sleeping, so the measured time follows the background write closely
        // instead of being rounded up to a frame length.
        while (!save.IsCompleted()) {
            clock.Frame();
        }
        save.GetResult();
    }
}
BENCHMARK(BM_SaveThroughStorageService)->Unit(benchmark::kMicrosecond);

// What the main thread spends on a save: handing the text to the background thread. The wait
// for the write is outside the measurement.
void BM_SaveHandoverOnMainThread(benchmark::State& state) {
    const std::string answer = MakeAnswer();
    Folder folder;
    quendle::engine::async::ManualClock clock;
    auto logger = std::make_shared<quendle::modules::remote_segmentation::RemoteSegmentationLogger>(
        std::make_shared<SilentLogger>(),
        std::make_shared<quendle::modules::remote_segmentation::RemoteSegmentationSettings>());
    LocalFileStorageService storage(logger, std::make_shared<FolderDevice>(folder.path));
    for (auto _ : state) {
        auto save = storage.Save("remote_config_data", answer);
        // Stops the clock as soon as Save has returned, leaving just the handover in the result.
        // Pausing and resuming have a cost of their own, which can weigh on very short
        // measurements.
        state.PauseTiming();
        // Waiting here keeps saves from piling up, so the next handover does not meet a storage
        // still busy with this one.
        while (!save.IsCompleted()) {
            clock.Frame();
        }
        save.GetResult();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SaveHandoverOnMainThread)->Unit(benchmark::kMicrosecond);

}  // namespace

// Defines main, so it has to stay outside the unnamed namespace.
BENCHMARK_MAIN();

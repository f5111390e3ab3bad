// A device login through the game's real services (installers, HttpService over the engine's
// libcurl client, AuthorizedHttpRequestService, QuendleLoginService) against the development
// backend started in-process on a free 127.0.0.1 port.
//
// The loop polls the client as soon as it has network activity instead of once per 16 ms
// frame, so the figures are the cost of the round trip itself, not of the frame rate.

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/storage/IStorage.h"
#include "dev_backend/DevBackendServer.h"
#include "engine/async/ManualClock.h"
#include "engine/async/TaskDiagnostics.h"
#include "engine/container/DiContainer.h"
#include "engine/device/IDeviceInfo.h"
#include "engine/http/HttpClient.h"
#include "modules/login_service/IQuendleLoginService.h"
#include "modules/login_service/installers/QuendleLoginServiceInstaller.h"
#include "modules/service_http/installers/HttpServiceInstaller.h"
#include "modules/service_http_authorized/AuthorizedRequestBuilderConfiguration.h"
#include "modules/service_http_authorized/installers/AuthorizedHttpServiceInstaller.h"
#include "modules/user_service/installers/UserServiceInstaller.h"

namespace {

using namespace quendle;

// Both sides must hold the same value: it goes into the backend's settings and is handed to the
// client as QUENDLE_BACKEND_SECRET.
constexpr const char* Secret = "login-bench-secret";

// A fixed device: each answer is a constant, so every login made in a run comes from the same
// device id, package and version.
class BenchDevice final : public engine::device::IDeviceInfo {
public:
    const std::filesystem::path& PersistentDataPath() const override { return _folder; }
    bool IsOwnedDataFolder() const override { return true; }
    std::string OwnershipMarkerFileName() const override { return ".bench-data"; }
    std::string DeviceUniqueIdentifier() const override { return "bench-device"; }
    std::string PackageIdentifier() const override { return "com.quendle.magicsquares"; }
    std::string Version() const override { return "0.1.0"; }
    std::string SystemLanguage() const override { return "English"; }
    std::string PlatformName() const override { return "Linux"; }
    bool IsDebugBuild() const override { return false; }
    engine::device::ScreenSize GetScreenSize() const override { return {1080, 1920}; }
    engine::device::ScreenRect GetSafeArea() const override { return {0, 0, 1080, 1920}; }
    bool OpenUrl(std::string_view) override { return false; }
    engine::device::InternetReachability GetInternetReachability() const override {
        return engine::device::InternetReachability::ViaLocalAreaNetwork;
    }

private:
    std::filesystem::path _folder = std::filesystem::temp_directory_path();
};

// Keeps the services' stored values in memory, so they last from login to login within one fixture
// and start empty with the next. A key that was never written reads as an empty string, the same
// as a key stored empty.
class MemoryStorage final : public common::storage::IStorage {
public:
    std::string Read(const std::string& key) override {
        const auto it = _values.find(key);
        return it == _values.end() ? std::string() : it->second;
    }
    void Write(const std::string& key, const std::string& value) override { _values[key] = value; }

private:
    std::map<std::string, std::string> _values;
};

// Reads the shipped request configuration from the source tree. A file that cannot be opened
// raises nothing here: the stream inserts no characters and the result is an empty string.
std::string ReadAsset() {
    std::ifstream file(std::filesystem::path(QUENDLE_SOURCE_DIR) / "assets" / "configs" /
                           (std::string(modules::service_http_authorized::
                                            AuthorizedRequestBuilderConfiguration::AssetKey) +
                            ".json"),
                       std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

/// The backend and one game start wired by the installers.
class LoginFixture {
public:
    // The order matters: the backend has to run before its port is known, the port goes into the
    // client's configuration, and the container needs its bindings and installers before the login
    // service is resolved.
    LoginFixture()
        : _dir(std::filesystem::temp_directory_path() /
               ("login_bench_" + std::to_string(::getpid()))) {
        // Keeps info and debug lines of the client and the in-process backend out of the measured
        // time.
        spdlog::set_level(spdlog::level::warn);
        // The folder is named after the process id, so one left behind by an earlier process with
        // the same id is cleared and the account database starts fresh.
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
        dev_backend::BackendSettings settings;
        settings.secret = Secret;
        settings.databasePath = _dir / "accounts.sqlite3";
        settings.configsPath =
            std::filesystem::path(QUENDLE_SOURCE_DIR) / "apps/dev_backend/configs.json";
        // High enough that the request limit is never what stops a run: with at most one login per
        // millisecond, a minute holds no more than 60,000.
        settings.requestsPerMinute = 1'000'000'000;
        _backend = std::make_unique<dev_backend::DevBackendServer>(settings);
        _backend->Start();

        const std::string port = std::to_string(_backend->Port());
        auto configuration = std::make_shared<
            modules::service_http_authorized::AuthorizedRequestBuilderConfiguration>(
            modules::service_http_authorized::AuthorizedRequestBuilderConfiguration::Load(
                ReadAsset(), [&](const char* name) -> const char* {
                    // Stands in for the environment, so the run does not depend on the variables
                    // of the shell. Names are compared by content, other names give null, and the
                    // returned port text belongs to a local string that outlives the Load call.
                    const std::string_view variable(name);
                    if (variable == "QUENDLE_BACKEND_SECRET") {
                        return Secret;
                    }
                    return variable == "QUENDLE_BACKEND_PORT" ? port.c_str() : nullptr;
                }));
        // The fixture keeps its own reference to the client it binds, because Login has to drive
        // that same object.
        _container.Bind<engine::http::IHttpClient>().FromInstance(_http);
        _container.Bind<common::storage::IStorage>().FromInstance(
            std::make_shared<MemoryStorage>());
        _container.Bind<engine::device::IDeviceInfo>().FromInstance(
            std::make_shared<BenchDevice>());
        _container.Install<modules::service_http::installers::HttpServiceInstaller>();
        _container
            .Install<modules::service_http_authorized::installers::AuthorizedHttpServiceInstaller>(
                configuration);
        _container.Install<modules::user_service::installers::UserServiceInstaller>();
        _container.Install<modules::login_service::installers::QuendleLoginServiceInstaller>();
        // Resolved once, so the wiring is paid for here and the measured logins share one service.
        _login = _container.Resolve<modules::login_service::IQuendleLoginService>();
    }

    ~LoginFixture() {
        // Users go before what they use: the service, then the container, then the client, and the
        // backend only after them. The folder is removed last, once the backend that has its
        // database there is gone.
        _login.reset();
        _container.Dispose();
        _http.reset();
        _backend.reset();
        std::filesystem::remove_all(_dir);
    }

    /// One login, start to answer. False when the backend refused it.
    bool Login() {
        auto task = _login->Login(modules::login_service::LoginInfo("af-bench", false), {});
        // No game loop runs here, so this loop must both poll the client and step the clock. The 5
        // ms wait returns early on network activity, and the loop ends only when the task
        // completes.
        while (!task.IsCompleted()) {
            _http->WaitForActivity(std::chrono::milliseconds(5));
            _http->Poll();
            _clock.Frame();
        }
        // Recorded before the result is read, so a refused login moves the mark as well.
        _lastLoginEnd = UnixMilliseconds();
        return task.GetResult();
    }

    /// Waits, if need be, until the clock has left the millisecond in which the last login
    /// ended. The login request is stamped with the millisecond it is made in and the backend
    /// accepts each signed request once, so two logins in one millisecond would be one request
    /// sent twice, which the game never does.
    void AwaitNextMillisecond() const {
        // If the last login ended in millisecond 1000, this waits while the clock reads 1000 and
        // returns at 1001. Before the first login the mark is 0, so it returns at once.
        while (UnixMilliseconds() <= _lastLoginEnd) {
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    }

private:
    static long long UnixMilliseconds() {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    }

    std::filesystem::path _dir;
    long long _lastLoginEnd = 0;
    // Declared ahead of the client, container and service: if the constructor throws, the
    // destructor body does not run, and reverse member order still destroys the backend after
    // them.
    std::unique_ptr<dev_backend::DevBackendServer> _backend;
    engine::async::ManualClock _clock;
    std::shared_ptr<engine::http::HttpClient> _http = std::make_shared<engine::http::HttpClient>();
    engine::container::DiContainer _container;
    std::shared_ptr<modules::login_service::IQuendleLoginService> _login;
};

// The first two fields of statm are total and resident size in pages: 2,500 resident pages of
// 4,096 bytes give 2,500 * 4 = 10,000 kB. If the file cannot be read, the result is 0.
long ResidentKilobytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

void BM_LoginRoundTrip(benchmark::State& state) {
    LoginFixture fixture;
    // The first login meets an empty database and empty storage, so it is made before the timed
    // loop.
    if (!fixture.Login()) {
        state.SkipWithError("the warm-up login was refused");
        return;
    }
    for (auto _ : state) {
        // The wait can take up to a millisecond and is no part of a login, so the timer stops for
        // it.
        state.PauseTiming();
        fixture.AwaitNextMillisecond();
        state.ResumeTiming();
        if (!fixture.Login()) {
            // SkipWithError only marks the run as failed; the break is what leaves the loop.
            state.SkipWithError("a login was refused");
            break;
        }
    }
}
// Each repetition calls the function anew, with its own backend, database and client.
BENCHMARK(BM_LoginRoundTrip)->Unit(benchmark::kMillisecond)->Repetitions(5);

// 1,000 sequential logins from one client, three times over: the median and tail of each login
// of the first thousand, and the resident memory after 100 warm-up logins (so caches and pools
// have their size) and after each thousand.
void BM_ThousandSequentialLogins(benchmark::State& state) {
    LoginFixture fixture;
    for (int i = 0; i < 100; ++i) {
        fixture.AwaitNextMillisecond();
        if (!fixture.Login()) {
            state.SkipWithError("a warm-up login was refused");
            return;
        }
    }
    for (auto _ : state) {
        // Taken after the warm-up, as the baseline for the three later readings.
        const long residentBefore = ResidentKilobytes();
        const auto framesBefore = engine::async::TaskDiagnostics::LiveFrames();
        std::vector<double> milliseconds;
        milliseconds.reserve(1000);
        std::vector<long> residentAfter;
        for (int block = 0; block < 3; ++block) {
            for (int i = 0; i < 1000; ++i) {
                // Waits before the start time is taken, so the samples exclude it. The benchmark's
                // own iteration time includes it, which is why the counters carry the per-login
                // figures.
                fixture.AwaitNextMillisecond();
                const auto start = std::chrono::steady_clock::now();
                if (!fixture.Login()) {
                    state.SkipWithError("a login was refused");
                    // Leaves all three loops at once and skips the counters, which need a full set
                    // of samples and readings.
                    return;
                }
                if (block == 0) {
                    milliseconds.push_back(std::chrono::duration<double, std::milli>(
                                               std::chrono::steady_clock::now() - start)
                                               .count());
                }
            }
            residentAfter.push_back(ResidentKilobytes());
        }
        std::sort(milliseconds.begin(), milliseconds.end());
        // With 1,000 sorted samples this is index 500, the upper of the two middle values; the
        // 99th percentile below is index 990, with nine samples after it.
        state.counters["median_ms"] = milliseconds[milliseconds.size() / 2];
        state.counters["p99_ms"] = milliseconds[milliseconds.size() * 99 / 100];
        state.counters["max_ms"] = milliseconds.back();
        state.counters["rss_before_kb"] = static_cast<double>(residentBefore);
        state.counters["rss_after_1000_kb"] = static_cast<double>(residentAfter[0]);
        state.counters["rss_after_2000_kb"] = static_cast<double>(residentAfter[1]);
        state.counters["rss_after_3000_kb"] = static_cast<double>(residentAfter[2]);
        // Without counting, the counter is missing from the report rather than shown as zero. This
        // function is no template, so the block must still compile in such builds.
        if constexpr (engine::async::TaskDiagnostics::IsCounting) {
            // Coroutine frames are counted only in builds without NDEBUG.
            state.counters["live_task_frames_growth"] =
                static_cast<double>(engine::async::TaskDiagnostics::LiveFrames() - framesBefore);
        }
    }
}
// One iteration already makes 3,000 logins; the fixed count keeps the library from repeating it to
// fill its minimum time.
BENCHMARK(BM_ThousandSequentialLogins)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

// Defines main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();

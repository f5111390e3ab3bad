// The whole start-up of the game binary, from the moment the process is started to the moment
// its first level takes input (level 1 on screen, the loading cover and the preloader gone, the
// keyboard up), over a fresh data folder each time (a first start: the login creates the
// account). The development backend runs in this process on a free 127.0.0.1 port; the SDK
// simulators answer at once (a copy of the assets with zero delays and no consent form to
// answer). Variants:
//   RealTime        fades and waits in real time (`--real-time`), backend up
//   FastForward     the fixed time step of scripted runs, backend up
//   BackendDown     real time, nothing listening on the backend's port (connection refused)
//   ConsentUnanswered  real time, the consent server never answers (the 4 s time-out runs)
// The time is taken when the game prints the script's "playable" line, so its shutdown is not
// counted.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <spdlog/spdlog.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "dev_backend/DevBackendServer.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
namespace dev_backend = quendle::dev_backend;
using Clock = std::chrono::steady_clock;

constexpr const char* Secret = "startup-bench-secret";
constexpr const char* PlayableLine = "[script] playable";

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

fs::path MakeTempFolder() {
    std::string pattern = (fs::temp_directory_path() / "quendle-startup-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    return pattern;
}

enum class Variant { RealTime, FastForward, BackendDown, ConsentUnanswered };

/// A folder with the assets copy, the script and the backend's files; removed at the end.
class Setup {
public:
    explicit Setup(Variant variant) : _folder(MakeTempFolder()) {
        fs::copy(fs::path(QUENDLE_SOURCE_DIR) / "assets", Assets(), fs::copy_options::recursive);
        const auto sdkFile = Assets() / "configs" / "DesktopSdkSettings.json";
        auto sdk = nlohmann::json::parse(ReadFile(sdkFile));
        sdk["consent"]["answerDelaySeconds"] = 0;
        sdk["consent"]["formRequired"] = false;
        sdk["social"]["initDelaySeconds"] = 0;
        sdk["firebase"]["dependencyDelaySeconds"] = 0;
        sdk["firebase"]["tokenDelaySeconds"] = 0;
        if (variant == Variant::ConsentUnanswered) {
            sdk["consent"]["informationUpdate"] = "none";
        }
        WriteFile(sdkFile, sdk.dump(2));
        WriteFile(Script(),
                  "wait-until-text MainCanvas/Container/CoreGameScreen/Title \"LEVEL 1\" 30\n"
                  "wait-until-active MainCanvas/Container/CoreGameScreen/Keyboard 30\n"
                  "wait-until-inactive MainCanvas/Loading/LoadingCanvas/Content 30\n"
                  "wait-until-inactive FirstScene/Preloader 30\n"
                  "log playable\n"
                  "quit\n");
        dev_backend::BackendSettings settings;
        settings.secret = Secret;
        settings.databasePath = _folder / "accounts.sqlite3";
        settings.configsPath =
            fs::path(QUENDLE_SOURCE_DIR) / "apps" / "dev_backend" / "configs.json";
        settings.requestsPerMinute = 100000;
        _backend = std::make_unique<dev_backend::DevBackendServer>(settings);
        _backend->Start();
        _port = _backend->Port();
        if (variant == Variant::BackendDown) {
            _backend->Stop();
            _backend.reset();
        }
        _realTime = variant != Variant::FastForward;
    }
    ~Setup() {
        _backend.reset();
        std::error_code ignored;
        fs::remove_all(_folder, ignored);
    }

    fs::path Assets() const { return _folder / "assets"; }
    fs::path Script() const { return _folder / "startup.script"; }

    /// One start over a fresh data folder: seconds from the spawn to the "playable" line, or
    /// an error message.
    double Start(std::string& error) {
        const fs::path data = _folder / ("data-" + std::to_string(_runs++));
        std::vector<std::string> args = {
            QUENDLE_GAME_BINARY, "--headless", "--window",    "540x960",      "--script",
            Script().string(),   "--data-dir", data.string(), "--assets-dir", Assets().string()};
        if (_realTime) {
            args.emplace_back("--real-time");
        }
        std::vector<char*> argv;
        for (auto& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);

        int pipeFds[2];
        if (::pipe(pipeFds) != 0) {
            error = "pipe failed";
            return 0;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        ::setenv("QUENDLE_BACKEND_SECRET", Secret, 1);
        ::setenv("QUENDLE_BACKEND_PORT", std::to_string(_port).c_str(), 1);

        const auto started = Clock::now();
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeFds[1]);
        if (spawned != 0) {
            ::close(pipeFds[0]);
            error = "cannot start " + args[0];
            return 0;
        }
        std::string output;
        std::optional<Clock::time_point> playable;
        char buffer[4096];
        for (ssize_t got; (got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
            output.append(buffer, static_cast<std::size_t>(got));
            if (!playable && output.find(PlayableLine) != std::string::npos) {
                playable = Clock::now();
            }
        }
        ::close(pipeFds[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        std::error_code ignored;
        fs::remove_all(data, ignored);
        if (!playable || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            const auto last = output.rfind("script failed");
            error = last != std::string::npos ? output.substr(last, 300)
                                              : "the game did not reach its first level";
            return 0;
        }
        return std::chrono::duration<double>(*playable - started).count();
    }

private:
    fs::path _folder;
    std::unique_ptr<dev_backend::DevBackendServer> _backend;
    int _port = 0;
    bool _realTime = true;
    int _runs = 0;
};

void BM_StartUpAgainstTheBackend(benchmark::State& state, Variant variant) {
    spdlog::set_level(spdlog::level::warn);
    Setup setup(variant);
    for (auto _ : state) {
        std::string error;
        const double seconds = setup.Start(error);
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.SetIterationTime(seconds);
    }
}

BENCHMARK_CAPTURE(BM_StartUpAgainstTheBackend, RealTime, Variant::RealTime)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_StartUpAgainstTheBackend, FastForward, Variant::FastForward)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_StartUpAgainstTheBackend, BackendDown, Variant::BackendDown)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_StartUpAgainstTheBackend, ConsentUnanswered, Variant::ConsentUnanswered)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

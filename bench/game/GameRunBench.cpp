// Whole runs of the game executable over fresh data folders, headless, driven by scripts:
//
// - BM_StartUpToFirstPlayableLevel/real_time:1: from the process start to the first level taking
//   input (its keyboard shown, the loading cover and the preloader gone), frames following the
//   wall clock, so the covers' fades take their real time; the process then quits.
// - BM_StartUpToFirstPlayableLevel/real_time:0: the same on the fixed time step (no waiting).
// - BM_FullLevelCpuBeyondStartUp/until_win_cover_gone:0: the processor time (every thread) a run
//   spends from its first level taking input until the win screen is entered, playing the first
//   level of the shipped catalogue: the difference of the script's two `log-cpu` readings. On
//   the fixed time step, over a copy of the assets whose SDK simulators answer at once (the
//   consent form is still shown and answered), so that the frames measured are the level's own
//   and not those that pass the simulators' delays. The process's CPU up to the first reading
//   is reported as start_up_cpu_ms.
// - BM_FullLevelCpuBeyondStartUp/until_win_cover_gone:1: the same until the win screen's loading
//   cover has faded out too (its frames with the turning rays included).
//
// Each iteration is one run (or two); the times are set by hand from the runs themselves.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

const std::string Screen = "MainCanvas/Container/CoreGameScreen";
const std::string Cover = "MainCanvas/Loading/LoadingCanvas/Content";
const std::string Preloader = "FirstScene/Preloader";

// A first start asks for consent; the script gives it. The first level then takes input once its
// keyboard is up and neither cover catches touches.
// The limits are long: with `--real-time` they are wall-clock seconds, which a loaded machine
// stretches.
std::string FirstLevelPlayable() {
    return std::string("wait-until-active ConsentForm/Card/Consent 600\n") +
           "tap ConsentForm/Card/Consent\n" + "wait-until-active " + Screen + "/Keyboard 600\n" +
           "wait-until-inactive " + Cover + " 600\n" + "wait-until-inactive " + Preloader +
           " 600\n";
}

// Closes the first tutorial, types the solution of `level` cell by cell with OK after each and
// waits for the win screen: entered (`untilCoverGone` false: the level is over) or with its
// loading cover gone as well.
std::string PlayLevel(const std::string& level, bool untilCoverGone) {
    std::ostringstream script;
    script << "wait-until-active " << Screen << "/TutorialPopup/Card/GotIt\n";
    script << "tap " << Screen << "/TutorialPopup/Card/GotIt\n";
    std::stringstream tokens(level);
    for (std::string token; std::getline(tokens, token, ',');) {
        if (!token.empty() && token.front() == '!') {
            for (char digit : token.substr(1)) {
                script << "tap " << Screen << "/Keyboard/Key" << digit << "\n";
            }
            script << "tap " << Screen << "/Keyboard/KeyOK\n";
        }
    }
    script << "wait-until-active MainCanvas/Container/WinScreen/NextLevel 10\n";
    if (untilCoverGone) {
        script << "wait-until-inactive " << Cover << " 10\n";
    }
    return script.str();
}

std::string FirstShippedLevel() {
    std::ifstream in(fs::path(QUENDLE_SOURCE_DIR) / "assets" / "Levels.json");
    const auto json = nlohmann::json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
    return json.at("levels").at(0).get<std::string>();
}

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "quendle-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        _path = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const fs::path& Path() const { return _path; }

private:
    fs::path _path;
};

// A copy of the shipped assets whose SDK simulators answer without delay, made once and removed
// at exit.
const fs::path& QuickSdkAssets() {
    static const TempFolder folder;
    static const fs::path assets = [] {
        const fs::path copy = folder.Path() / "assets";
        fs::copy(fs::path(QUENDLE_SOURCE_DIR) / "assets", copy, fs::copy_options::recursive);
        const fs::path file = copy / "configs" / "DesktopSdkSettings.json";
        nlohmann::json sdk;
        {
            std::ifstream in(file);
            sdk = nlohmann::json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
        }
        sdk["consent"]["answerDelaySeconds"] = 0;
        sdk["social"]["initDelaySeconds"] = 0;
        sdk["firebase"]["dependencyDelaySeconds"] = 0;
        sdk["firebase"]["tokenDelaySeconds"] = 0;
        std::ofstream(file, std::ios::trunc) << sdk.dump(2);
        return copy;
    }();
    return assets;
}

struct RunFigures {
    double wallSeconds = 0;
    std::string output;  // what the game printed
};

// One headless run of the game under `script` over a fresh data folder (and `assets` when given);
// its wall time from the spawn to the exit and what it printed.
RunFigures RunGame(const std::string& script, bool realTime, const fs::path& assets = {}) {
    TempFolder folder;
    const fs::path scriptFile = folder.Path() / "run.script";
    std::ofstream(scriptFile) << script << "quit\n";
    const std::string game = std::string(QUENDLE_BINARY_DIR) + "/apps/magic_squares/magic-squares";
    std::vector<std::string> args = {game,         "--headless",
                                     "--data-dir", (folder.Path() / "data").string(),
                                     "--script",   scriptFile.string()};
    if (realTime) {
        args.emplace_back("--real-time");
    }
    if (!assets.empty()) {
        args.emplace_back("--assets-dir");
        args.push_back(assets.string());
    }
    std::vector<char*> argv;
    for (auto& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string output = (folder.Path() / "stdout.txt").string();
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const std::string errors = (folder.Path() / "stderr.txt").string();
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, game.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        throw std::runtime_error("cannot start " + game);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) {
        throw std::runtime_error("waitpid failed");
    }
    const auto end = std::chrono::steady_clock::now();
    std::ifstream out(output);
    std::string printed(std::istreambuf_iterator<char>(out), {});
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        // The script's own verdict is the most useful line, then whatever went to stderr.
        const auto verdict = printed.rfind("script failed");
        std::ifstream in(errors);
        const std::string how = WIFSIGNALED(status)
                                    ? "killed by signal " + std::to_string(WTERMSIG(status))
                                    : "exit status " + std::to_string(WEXITSTATUS(status));
        throw std::runtime_error(
            "the game failed (" + how + "): " +
            (verdict != std::string::npos ? printed.substr(verdict, 300) + " " : std::string()) +
            std::string(std::istreambuf_iterator<char>(in), {}));
    }
    return {std::chrono::duration<double>(end - start).count(), std::move(printed)};
}

// The seconds of the `log-cpu LABEL` reading in a run's output.
double CpuReading(const RunFigures& run, const std::string& label) {
    const std::string key = "[script] " + label + " cpu_ms=";
    const auto at = run.output.find(key);
    if (at == std::string::npos) {
        throw std::runtime_error("the run printed no \"" + label + "\" reading");
    }
    return std::stod(run.output.substr(at + key.size())) * 1e-3;
}

void BM_StartUpToFirstPlayableLevel(benchmark::State& state) {
    const bool realTime = state.range(0) != 0;
    const std::string script = FirstLevelPlayable();
    for (auto _ : state) {
        try {
            state.SetIterationTime(RunGame(script, realTime).wallSeconds);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
    }
}
BENCHMARK(BM_StartUpToFirstPlayableLevel)
    ->ArgName("real_time")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_FullLevelCpuBeyondStartUp(benchmark::State& state) {
    const std::string play = FirstLevelPlayable() + "log-cpu playable\n" +
                             PlayLevel(FirstShippedLevel(), state.range(0) != 0) + "log-cpu won\n";
    double startUpCpu = 0;
    double levelCpu = 0;
    for (auto _ : state) {
        try {
            const RunFigures run = RunGame(play, false, QuickSdkAssets());
            const double playable = CpuReading(run, "playable");
            const double level = CpuReading(run, "won") - playable;
            startUpCpu += playable;
            levelCpu += level;
            state.SetIterationTime(level);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
    }
    const auto runs = static_cast<double>(state.iterations());
    if (runs > 0) {
        state.counters["start_up_cpu_ms"] = startUpCpu / runs * 1e3;
        state.counters["level_cpu_ms"] = levelCpu / runs * 1e3;
    }
}
BENCHMARK(BM_FullLevelCpuBeyondStartUp)
    ->ArgName("until_win_cover_gone")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();

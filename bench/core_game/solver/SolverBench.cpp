// Uniqueness checks (limit 2) of 5x5 levels and the validation of the shipped catalogue.
//
//   build/release/bench/core_game/solver/bench_core_game_solver
//
// Each fixture runs as its own benchmark with repetitions, so the median per level is printed;
// targets: a 5x5 level with 10 givens under 20 ms, with 14 givens under 2 ms; the whole shipped
// catalogue under 2 s on one core.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "core_game/level_tool/CatalogueValidator.h"
#include "core_game/levels/LevelParser.h"
#include "core_game/solver/MagicSquareSolver.h"

namespace {

using namespace quendle::core_game;

// QUENDLE_SOURCE_DIR is joined in at compile time, so the data files are found whatever the
// working directory is.
std::string SourcePath(const std::string& relative) {
    return std::string(QUENDLE_SOURCE_DIR) + "/" + relative;
}

// Reads the whole file into memory. A file that cannot be opened ends the program with status 2,
// so no benchmark ever times an empty text.
std::string ReadText(const std::string& path) {
    std::ifstream file(path);
    if (!file) {
        std::cerr << "cannot read " << path << "\n";
        std::exit(2);
    }
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void UniquenessCheck(benchmark::State& state, const std::vector<int>& givens) {
    // The solver is built before the loop, so an iteration times the count alone. DoNotOptimize
    // keeps the compiler from dropping the unused result.
    const solver::MagicSquareSolver solver(5);
    for (auto _ : state) {
        benchmark::DoNotOptimize(solver.CountCompletions(givens, 2));
    }
}

void ValidateShippedCatalogue(benchmark::State& state) {
    // Read once ahead of the loop, which keeps disk time out of the measurement.
    const std::string text = ReadText(SourcePath("assets/Levels.json"));
    for (auto _ : state) {
        const level_tool::CatalogueReport report = level_tool::CatalogueValidator::Validate(text);
        if (!report.Ok()) {
            state.SkipWithError("the shipped catalogue does not validate");
            // SkipWithError only marks the run as failed; the loop has to be left by hand.
            return;
        }
        state.counters["levels"] = static_cast<double>(report.Levels.size());
    }
}

// The spread of the repetitions, reported beside their median.
double Fastest(const std::vector<double>& values) {
    // Needs at least one value, since min_element of an empty range gives end(), which must not be
    // dereferenced. The library passes one value per repetition.
    return *std::min_element(values.begin(), values.end());
}
double Slowest(const std::vector<double>& values) {
    return *std::max_element(values.begin(), values.end());
}

// Registers at run time because the fixtures come from a text file. Each fixture is parsed and
// solved once here, untimed, even when a command-line filter later leaves it out.
void RegisterFixtures() {
    std::istringstream lines(
        ReadText(SourcePath("bench/core_game/solver/uniqueness_fixtures.txt")));
    const solver::MagicSquareSolver solver(5);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line.front() == '#') {
            continue;
        }
        std::istringstream fields(line);
        std::string name;
        std::string levelText;
        // Extraction splits at whitespace, so neither the name nor the level text may contain a
        // space.
        fields >> name >> levelText;
        const levels::ParseResult<levels::Level> level = levels::LevelParser::Parse(levelText);
        // The order of the tests matters: Value() is read only after a successful parse, and the
        // solver made for size 5 only sees levels of that size. Exactly 1 completion passes; 0 (no
        // solution) and 2 (the limit, so not unique) both stop the program.
        if (!level || level.Value().Size != 5 ||
            solver.CountCompletions(level.Value().Givens(), 2) != 1) {
            std::cerr << "fixture " << name << " is not a unique 5x5 level\n";
            std::exit(2);
        }
        // The benchmark keeps its own copy of the givens, so they outlive this pass of the loop. A
        // fixture named "a" is listed as "Uniqueness5x5/a".
        benchmark::RegisterBenchmark(("Uniqueness5x5/" + name).c_str(), UniquenessCheck,
                                     level.Value().Givens())
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(9)
            ->ReportAggregatesOnly(true)
            ->ComputeStatistics("min", Fastest)
            ->ComputeStatistics("max", Slowest);
    }
    benchmark::RegisterBenchmark("ValidateShippedCatalogue", ValidateShippedCatalogue)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true)
        ->ComputeStatistics("min", Fastest)
        ->ComputeStatistics("max", Slowest);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Has to come before the run call, which only sees benchmarks registered by then.
    RegisterFixtures();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

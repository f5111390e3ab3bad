// One hint of the level screen: HintFinder::Find on a 5x5 board, the H key's whole reckoning.
//
//   build/release/bench/core_game/hints/bench_core_game_hints
//
// Boards: every shipped 5x5 level as it opens (the slowest of them is what a player meets at
// worst), the sparsest of them with a wrong number typed in (the solver has to find that no
// completion is left), and the sparsest with its hints followed to where a guess is needed.
// Target: under 1 ms each (median of the repetitions).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "core_game/hints/HintFinder.h"
#include "core_game/levels/LevelCatalogue.h"
#include "core_game/levels/LevelParser.h"

namespace {

using namespace quendle::core_game;

std::vector<std::string> ShippedLevels() {
    std::ifstream file(std::string(QUENDLE_SOURCE_DIR) + "/assets/Levels.json");
    std::ostringstream text;
    text << file.rdbuf();
    auto catalogue = levels::LevelCatalogue::Parse(text.str());
    if (!catalogue) {
        std::cerr << "cannot read the shipped catalogue\n";
        std::exit(2);
    }
    return catalogue.Value().Levels;
}

std::vector<int> BoardOf(const levels::Level& level) {
    std::vector<int> board = level.Givens();
    for (int& number : board) {
        number = number == 0 ? hints::HintFinder::Empty : number;
    }
    return board;
}

void FindHint(benchmark::State& state, const std::vector<int>& board) {
    const hints::HintFinder finder(5);
    for (auto _ : state) {
        benchmark::DoNotOptimize(finder.Find(board));
    }
}

void Register(const std::string& name, const std::vector<int>& board) {
    benchmark::RegisterBenchmark(("Hint5x5/" + name).c_str(), FindHint, board)
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(9)
        ->ReportAggregatesOnly(true);
}

void RegisterBoards() {
    const std::vector<std::string> catalogue = ShippedLevels();
    std::vector<int> sparsest;
    std::vector<int> solution;
    for (std::size_t index = 0; index < catalogue.size(); ++index) {
        const levels::Level level = levels::LevelParser::Parse(catalogue[index]).Value();
        if (level.Size != 5) {
            continue;
        }
        const std::vector<int> board = BoardOf(level);
        Register("level" + std::to_string(index), board);
        const auto empties = [](const std::vector<int>& b) {
            return std::count(b.begin(), b.end(), hints::HintFinder::Empty);
        };
        if (sparsest.empty() || empties(board) > empties(sparsest)) {
            sparsest = board;
            solution = level.Solution();
        }
    }
    // A wrong number in the first empty cell: the solution's number plus one, or minus one.
    std::vector<int> wrong = sparsest;
    const auto first = std::find(wrong.begin(), wrong.end(), hints::HintFinder::Empty);
    const auto at = static_cast<std::size_t>(first - wrong.begin());
    wrong[at] = solution[at] == 25 ? 24 : solution[at] + 1;
    Register("sparsest_with_a_wrong_number", wrong);

    std::vector<int> followed = sparsest;
    const hints::HintFinder finder(5);
    for (hints::Hint hint = finder.Find(followed); hint.CanFill(); hint = finder.Find(followed)) {
        followed[static_cast<std::size_t>(hint.Cell)] = hint.Number;
    }
    Register("sparsest_followed_to_a_guess", followed);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RegisterBoards();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

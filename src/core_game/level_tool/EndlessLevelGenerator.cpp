/*
 * Builds an endless level by taking givens off random magic squares until the rated difficulty
 * reaches the target for its index. Make picks the solver, rater and limits by board size, draws
 * both the square and the removal order from one seeded random source, and keeps the hardest step
 * seen as a Pick. The Pick becomes level text, which has to pass the validator before it is
 * returned. Catalogue repeats this for indices 1 to count.
 */
#include "core_game/level_tool/EndlessLevelGenerator.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core_game/level_tool/DeterministicRandom.h"
#include "core_game/level_tool/RandomSquare.h"
#include "core_game/level_tool/RemovalPath.h"
#include "core_game/levels/Level.h"

namespace quendle::core_game::level_tool {
namespace {

// Spreads the indices over the seeds, so neighbouring levels share no random sequence.
constexpr std::uint64_t IndexStride = 0x9e3779b97f4a7c15ULL;

struct Pick {
    std::vector<int> Solution;
    std::vector<bool> Editable;
    solver::Difficulty Difficulty;
    bool Found = false;
};

}  // namespace

EndlessLevelGenerator::EndlessLevelGenerator(EndlessSettings settings)
    : _settings(settings), _solver4(4), _solver5(5), _rater4(4), _rater5(5) {
    // SizeOf takes a remainder by Every4x4 and TargetScoreOf divides by RampLevels, so neither may
    // be zero; with no square to try, Make would find nothing.
    if (_settings.Every4x4 < 1 || _settings.RampLevels < 1 || _settings.SquaresPerLevel < 1) {
        throw std::invalid_argument(
            "EndlessLevelGenerator: Every4x4, RampLevels and SquaresPerLevel must be at least 1");
    }
}

int EndlessLevelGenerator::SizeOf(int index) const {
    // With Every4x4 at 3, indices 1, 4 and 7 are 4x4, while 2, 3, 5 and 6 are 5x5.
    return (index - 1) % _settings.Every4x4 == 0 ? 4 : 5;
}

double EndlessLevelGenerator::TargetScoreOf(int index) const {
    const bool small = SizeOf(index) == 4;
    const double first = small ? _settings.FirstScore4x4 : _settings.FirstScore5x5;
    const double last = small ? _settings.LastScore4x4 : _settings.LastScore5x5;
    // t is 0 at index 1 and stays at 1 from index RampLevels + 1 on. With the defaults, index 31
    // is 4x4 and t is 30 / 60 = 0.5, so the target is 6 * 20^0.5, about 26.8.
    const double t = std::min(1.0, static_cast<double>(index - 1) / _settings.RampLevels);
    return first * std::pow(last / first, t);
}

std::optional<EndlessLevel> EndlessLevelGenerator::Make(int index, std::stop_token stop) const {
    if (index < 1) {
        throw std::invalid_argument("EndlessLevelGenerator: endless levels count from 1");
    }
    const int size = SizeOf(index);
    const bool small = size == 4;
    const solver::MagicSquareSolver& solver = small ? _solver4 : _solver5;
    const solver::DifficultyRater& rater = small ? _rater4 : _rater5;
    const int minEmpty = small ? _settings.MinEmpty4x4 : _settings.MinEmpty5x5;
    const int minGivens = small ? _settings.MinGivens4x4 : _settings.MinGivens5x5;
    const double target = TargetScoreOf(index);

    DeterministicRandom random(_settings.Seed + static_cast<std::uint64_t>(index) * IndexStride);
    Pick best;
    bool reached = false;
    for (int square = 0; square < _settings.SquaresPerLevel && !reached; ++square) {
        const std::vector<int> solution = RandomSquare::Make(solver, random);
        RemovalPath::Walk(
            solution, minGivens, solver, random,
            [&](const std::vector<bool>& editable, const std::vector<int>& givens, int empty) {
                if (stop.stop_requested()) {
                    return false;
                }
                // Too few cells to find: the step is not rated, but the walk goes on because later
                // steps have more.
                if (empty < minEmpty) {
                    return true;
                }
                const solver::Difficulty rated = rater.Rate(givens, solution);
                // best outlives the single square, so a later square replaces it only with a
                // strictly higher score.
                if (!best.Found || rated.Score > best.Difficulty.Score) {
                    best = Pick{solution, editable, rated, true};
                }
                reached = rated.Score >= target - 1e-9;
                return !reached;
            });
        // Walk returns nothing, so the token is asked again to tell a stopped walk from a finished
        // one; a partial best is dropped.
        if (stop.stop_requested()) {
            return std::nullopt;
        }
    }
    if (!best.Found) {
        throw std::logic_error("EndlessLevelGenerator: no level with enough cells to find for " +
                               std::to_string(index));
    }

    EndlessLevel level;
    level.Index = index;
    level.Size = size;
    level.Text = levels::Level::FromSolution(size, best.Solution, best.Editable).ToString();
    level.Difficulty = best.Difficulty;
    level.TargetScore = target;
    // The proof: exactly one completion, a magic hidden solution, the tutorial tips kept.
    const LevelReport report = _validator.Validate(level.Text);
    if (!report.Ok() || report.Completions != 1) {
        throw std::logic_error("EndlessLevelGenerator: endless level " + std::to_string(index) +
                               " fails its proof: " + report.Reason());
    }
    return level;
}

levels::LevelCatalogue EndlessLevelGenerator::Catalogue(int count) const {
    if (count < 1) {
        throw std::invalid_argument("EndlessLevelGenerator: the count must be at least 1");
    }
    levels::LevelCatalogue catalogue;
    for (int index = 1; index <= count; ++index) {
        // No stop token is passed, so Make either returns a level or throws, and the optional is
        // never empty here.
        catalogue.Levels.push_back(Make(index)->Text);
    }
    return catalogue;
}

}  // namespace quendle::core_game::level_tool

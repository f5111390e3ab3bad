/*
 * Builds the catalogue in three stages: a pool of rated candidates with one completion for each
 * size, a schedule that gives every position a climb, and a pass that picks a level for each
 * position by a target score. Climbs of one size share a pool, so a candidate is marked used once
 * placed. The pools must stay sorted by score, because the picking takes the last element as the
 * hardest and walks upwards from the previous pick. One random generator passes from the 4x4 pool
 * to the 5x5 pool, so the order of those calls affects the result.
 */
#include "core_game/level_tool/CatalogueGenerator.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "core_game/level_tool/DeterministicRandom.h"
#include "core_game/level_tool/RandomSquare.h"
#include "core_game/level_tool/RemovalPath.h"
#include "core_game/levels/Level.h"
#include "core_game/solver/DifficultyRater.h"
#include "core_game/solver/MagicSquareSolver.h"
#include "core_game/tutorial/TutorialSlides.h"

namespace quendle::core_game::level_tool {
namespace {

using Board = std::vector<int>;

// Text is the level as the catalogue stores it, and also its identity when duplicates and openings
// are removed.
struct Candidate {
    std::string Text;
    int Score = 0;
    int Empty = 0;
    bool Used = false;
};

// A run of levels of one size whose difficulty grows geometrically from about FirstScore to
// about LastScore, so each level is a little harder than the one before by the same factor.
struct Climb {
    int Size = 0;
    bool Rest = false;
    double FirstScore = 1.0;
    double LastScore = 1.0;
};

// Climbs are told apart by address: Schedule hands out pointers to these objects and Generate keys
// its counters by them, so each climb has to stay one single object.
constexpr Climb Main3x3{3, false, 1.0, 6.0};
constexpr Climb Rest3x3{3, true, 4.0, 11.0};
constexpr Climb Main4x4{4, false, 3.0, 120.0};
constexpr Climb Rest4x4{4, true, 4.0, 10.0};
constexpr Climb Main5x5{5, false, 4.0, 150.0};

// The first value is a count, the second the index where the 4x4 run ends: indices 0 to 7 are 3x3
// and 8 to 29 belong to that run.
constexpr int Opening3x3Levels = 8;
constexpr int Opening4x4End = 30;
constexpr int Rest3x3Every = 6;
constexpr int MinEmpty4x4 = 3;
constexpr int MinEmpty5x5 = 4;

// The cells to find on the first level of each size, in the square the tutorial shows: only the
// centre on 3x3 (the tutorial's "center = 5"); on 4x4 two corners and a centre cell, and on 5x5
// the first four cells of the main diagonal, each the one gap of its row.
std::vector<int> OpeningCells(int size) {
    switch (size) {
        case 3:
            return {4};
        case 4:
            return {0, 10, 15};
        default:
            return {0, 6, 12, 18};
    }
}

// Which climb each level belongs to, in catalogue order.
std::vector<const Climb*> Schedule(int levelCount) {
    std::vector<const Climb*> slots;
    for (int i = 0; i < levelCount; ++i) {
        if (i < Opening3x3Levels) {
            slots.push_back(&Main3x3);
        } else if (i < Opening4x4End) {
            const int position = i - Opening3x3Levels;
            // Every sixth position is a rest: positions 5, 11 and 17 are indices 13, 19 and 25, so
            // the 14th, 20th and 26th levels.
            slots.push_back(position % Rest3x3Every == Rest3x3Every - 1 ? &Rest3x3 : &Main4x4);
        } else {
            const int position = i - Opening4x4End;
            switch (position % 5) {
                case 2:
                    slots.push_back(&Main4x4);
                    break;
                case 4:
                    // The cycle number decides the kind of rest: position 4 lies in cycle 0 and
                    // gives 3x3, position 9 lies in cycle 1 and gives 4x4.
                    slots.push_back((position / 5) % 2 == 0 ? &Rest3x3 : &Rest4x4);
                    break;
                default:
                    slots.push_back(&Main5x5);
                    break;
            }
        }
    }
    return slots;
}

Candidate MakeCandidate(int size, const Board& solution, const std::vector<bool>& editable,
                        const solver::DifficultyRater& rater) {
    const levels::Level level = levels::Level::FromSolution(size, solution, editable);
    Candidate candidate;
    candidate.Text = level.ToString();
    candidate.Score = rater.Rate(level.Givens(), solution).Score;
    candidate.Empty = level.EditableCount();
    return candidate;
}

void SortAndDeduplicate(std::vector<Candidate>& pool) {
    // The text settles ties, so the order does not depend on how the pool was filled or on
    // std::sort being unstable. Equal texts are the same level with the same score and gaps, which
    // puts them side by side, as std::unique needs.
    std::sort(pool.begin(), pool.end(), [](const Candidate& a, const Candidate& b) {
        if (a.Score != b.Score) {
            return a.Score < b.Score;
        }
        if (a.Empty != b.Empty) {
            return a.Empty < b.Empty;
        }
        return a.Text < b.Text;
    });
    pool.erase(std::unique(pool.begin(), pool.end(),
                           [](const Candidate& a, const Candidate& b) { return a.Text == b.Text; }),
               pool.end());
}

std::vector<Board> AllSolutions(const solver::MagicSquareSolver& solver) {
    const int cells = solver.Size() * solver.Size();
    solver::SolveOptions options;
    // The board of zeros leaves every cell open, so the solver lists the squares of the whole
    // size. The limit of 1,048,576 is far above the 8 squares of 3x3 and the 7,040 of 4x4,
    // counting turns and mirror images.
    options.Limit = 1 << 20;
    return solver.Solve(Board(static_cast<std::size_t>(cells), 0), options).Completions;
}

std::vector<Candidate> Pool3x3(const CatalogueGenerator::Progress& progress) {
    const solver::MagicSquareSolver solver(3);
    const solver::DifficultyRater rater(3);
    const std::vector<Board> squares = AllSolutions(solver);
    std::vector<Candidate> pool;
    for (std::size_t s = 0; s < squares.size(); ++s) {
        // Each mask is one choice of cells to find, one bit per cell: 16 opens only cell 4, the
        // centre. Starting at 1 leaves out the board with nothing to find, so each square gives
        // 511 masks.
        for (int mask = 1; mask < (1 << 9); ++mask) {
            std::vector<bool> editable(9);
            Board givens = squares[s];
            for (int cell = 0; cell < 9; ++cell) {
                editable[static_cast<std::size_t>(cell)] = (mask >> cell & 1) != 0;
                if (editable[static_cast<std::size_t>(cell)]) {
                    givens[static_cast<std::size_t>(cell)] = 0;
                }
            }
            if (solver.CountCompletions(givens) == 1) {
                Candidate candidate = MakeCandidate(3, squares[s], editable, rater);
                pool.push_back(std::move(candidate));
            }
        }
        if (progress) {
            progress("3x3 candidates", static_cast<int>(s) + 1, static_cast<int>(squares.size()));
        }
    }
    SortAndDeduplicate(pool);
    return pool;
}

// Every level on the removal path with at least minEmpty editable cells and minGivens givens
// becomes a candidate.
void AddRemovalSteps(std::vector<Candidate>& pool, int size, const Board& solution, int minEmpty,
                     int minGivens, const solver::MagicSquareSolver& solver,
                     const solver::DifficultyRater& rater, DeterministicRandom& random) {
    RemovalPath::Walk(solution, minGivens, solver, random,
                      [&](const std::vector<bool>& editable, const Board&, int empty) {
                          // The walk's own board goes unused, because MakeCandidate gets the
                          // givens again from the solution and the editable cells.
                          if (empty >= minEmpty) {
                              pool.push_back(MakeCandidate(size, solution, editable, rater));
                          }
                          return true;
                      });
}

std::vector<Candidate> Pool4x4(int solutions, DeterministicRandom& random,
                               const CatalogueGenerator::Progress& progress) {
    const solver::MagicSquareSolver solver(4);
    const solver::DifficultyRater rater(4);
    std::vector<Board> squares = AllSolutions(solver);
    // Shuffling the whole list and taking its front gives random squares without repeats. The
    // count is capped at the list's length, so asking for 10,000 ends at 7,040.
    random.Shuffle(squares);
    solutions = std::min(solutions, static_cast<int>(squares.size()));
    std::vector<Candidate> pool;
    for (int s = 0; s < solutions; ++s) {
        AddRemovalSteps(pool, 4, squares[static_cast<std::size_t>(s)], MinEmpty4x4, 1, solver,
                        rater, random);
        if (progress) {
            progress("4x4 candidates", s + 1, solutions);
        }
    }
    SortAndDeduplicate(pool);
    return pool;
}

std::vector<Candidate> Pool5x5(int solutions, int minGivens, DeterministicRandom& random,
                               const CatalogueGenerator::Progress& progress) {
    const solver::MagicSquareSolver solver(5);
    const solver::DifficultyRater rater(5);
    std::vector<Candidate> pool;
    for (int s = 0; s < solutions; ++s) {
        // There are far too many 5x5 squares to list them as Pool4x4 does, so each is made at
        // random; should one come up twice, SortAndDeduplicate removes the equal levels.
        const Board square = RandomSquare::Make(solver, random);
        AddRemovalSteps(pool, 5, square, MinEmpty5x5, minGivens, solver, rater, random);
        if (progress) {
            progress("5x5 candidates", s + 1, solutions);
        }
    }
    SortAndDeduplicate(pool);
    return pool;
}

}  // namespace

std::string CatalogueGenerator::OpeningLevel(int size) {
    const std::vector<int>& square = tutorial::TutorialSlides::Picture(size, 0).Numbers;
    std::vector<bool> editable(square.size(), false);
    Board givens = square;
    for (int cell : OpeningCells(size)) {
        editable[static_cast<std::size_t>(cell)] = true;
        givens[static_cast<std::size_t>(cell)] = 0;
    }
    if (solver::MagicSquareSolver(size).CountCompletions(givens) != 1) {
        throw std::logic_error("CatalogueGenerator: the opening " + std::to_string(size) + "x" +
                               std::to_string(size) + " level is not unique");
    }
    return levels::Level::FromSolution(size, square, editable).ToString();
}

levels::LevelCatalogue CatalogueGenerator::Generate(const GeneratorSettings& settings,
                                                    const Progress& progress) {
    if (settings.LevelCount < 1 || settings.Solutions4x4 < 1 || settings.Solutions5x5 < 1) {
        throw std::invalid_argument(
            "CatalogueGenerator: the level count and the solution counts must be at least 1");
    }
    DeterministicRandom random(settings.Seed);
    std::map<int, std::vector<Candidate>> pools;
    pools[3] = Pool3x3(progress);
    pools[4] = Pool4x4(settings.Solutions4x4, random, progress);
    pools[5] = Pool5x5(settings.Solutions5x5, settings.MinGivens5x5, random, progress);

    // The openings are placed by hand, so the pools must not offer them again.
    std::map<int, std::string> openings;
    for (auto& [size, pool] : pools) {
        const std::string opening = OpeningLevel(size);
        // Erasing keeps the sorted order, and the texts can be compared because both come from
        // Level::FromSolution and ToString.
        std::erase_if(pool, [&opening](const Candidate& c) { return c.Text == opening; });
        openings[size] = opening;
    }

    const std::vector<const Climb*> slots = Schedule(settings.LevelCount);
    std::map<const Climb*, int> lengths;
    // The lengths are needed before picking starts, since each target depends on how many levels
    // its climb has in all. The opening level counts as one of them.
    for (const Climb* climb : slots) {
        ++lengths[climb];
    }
    std::map<const Climb*, int> steps;
    std::map<const Climb*, int> lastIndex;

    levels::LevelCatalogue catalogue;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const Climb* climb = slots[i];
        std::vector<Candidate>& pool = pools[climb->Size];
        // The opening uses up step 0, so the climb's first pick from the pool is step 1. The
        // schedule places a size's normal climb before its rest climb, which makes the opening the
        // first level of that size.
        if (!climb->Rest && steps[climb] == 0) {
            catalogue.Levels.push_back(openings.at(climb->Size));
            ++steps[climb];
            continue;
        }
        if (pool.empty()) {
            throw std::runtime_error("CatalogueGenerator: no " + std::to_string(climb->Size) + "x" +
                                     std::to_string(climb->Size) + " candidate");
        }
        const int step = steps[climb]++;
        const int length = lengths[climb];
        const double t = length > 1 ? static_cast<double>(step) / (length - 1) : 0.0;
        // A small pool may hold nothing as hard as the climb's end: the climb then ends at the
        // hardest candidate there is.
        const double lastScore = std::min(climb->LastScore, static_cast<double>(pool.back().Score));
        const double firstScore = std::min(climb->FirstScore, lastScore);
        // For Main3x3 with 8 levels and a pool reaching 6, step 1 aims at 6 to the power 1/7,
        // about 1.29, so it takes a score of 2 or more, while step 7 aims at 6.
        const double target = firstScore * std::pow(lastScore / firstScore, t);
        // The first unused candidate at or above the target, and always past this climb's
        // previous pick so the climb never goes down.
        const auto last = lastIndex.find(climb);
        std::size_t index =
            last != lastIndex.end() ? static_cast<std::size_t>(last->second) + 1 : 0;
        // The tolerance absorbs rounding in std::pow, which could otherwise lift a last target of
        // 6 a hair too high and pass over a score of exactly 6.
        while (index < pool.size() &&
               (pool[index].Used || static_cast<double>(pool[index].Score) < target - 1e-9)) {
            ++index;
        }
        if (index == pool.size()) {
            // Nothing that hard is left past the previous pick (a small pool climbs out of its
            // top early): the hardest unused candidate, a small dip rather than no level.
            for (std::size_t j = pool.size(); j-- > 0;) {
                if (!pool[j].Used) {
                    index = j;
                    break;
                }
            }
        }
        if (index == pool.size()) {
            throw std::runtime_error("CatalogueGenerator: too few " + std::to_string(climb->Size) +
                                     "x" + std::to_string(climb->Size) +
                                     " candidates; generate more solutions");
        }
        pool[index].Used = true;
        // A fallback pick is recorded too, so the climb's next search starts just past it, even
        // when that is lower than before.
        lastIndex[climb] = static_cast<int>(index);
        catalogue.Levels.push_back(pool[index].Text);
        if (progress) {
            progress("catalogue", static_cast<int>(i) + 1, static_cast<int>(slots.size()));
        }
    }
    return catalogue;
}

}  // namespace quendle::core_game::level_tool

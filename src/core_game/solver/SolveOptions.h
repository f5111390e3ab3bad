#pragma once

#include <cstdint>
#include <vector>

namespace quendle::core_game::solver {

struct SolveOptions {
    // Stop after this many completions; 2 is enough to tell a unique level from an ambiguous one.
    int Limit = 2;
    // Give up after this many search nodes (0: never); SolveResult::Complete tells which.
    std::uint64_t NodeBudget = 0;
    // The order in which numbers are tried at a branch, a permutation of 1..n²; empty means
    // ascending. A shuffled order makes the first completion of an empty board a random square.
    std::vector<int> ValueOrder;
    // False: count only, do not keep the boards.
    bool KeepCompletions = true;
};

}  // namespace quendle::core_game::solver

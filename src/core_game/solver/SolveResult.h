#pragma once

#include <cstdint>
#include <vector>

namespace quendle::core_game::solver {

struct SolveResult {
    // Completions found, at most the limit asked for.
    int Count = 0;
    // The completed boards (row-major), in search order, when they were asked for.
    std::vector<std::vector<int>> Completions;
    // Search nodes visited: one per branch taken, the start included.
    std::uint64_t Nodes = 0;
    // False when the node budget ran out first, so Count may be short of the truth.
    bool Complete = true;
};

}  // namespace quendle::core_game::solver

#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core_game/level_tool/LevelFault.h"
#include "core_game/levels/Level.h"
#include "core_game/solver/Difficulty.h"

namespace quendle::core_game::level_tool {

// The outcome of checking one level.
struct LevelReport {
    // The level as read; none when its string is malformed.
    std::optional<levels::Level> Parsed;
    // Every fault found; empty for a good level. A format fault stops the other checks, and a
    // solution that is not magic skips the count of completions.
    std::vector<LevelFault> Faults;
    // Completions of the givens, counted up to 2; meaningful once the solution is magic.
    int Completions = 0;
    // Set for a good level.
    std::optional<solver::Difficulty> Difficulty;

    bool Ok() const { return Faults.empty(); }
    bool Has(LevelFaultKind kind) const;
    // The faults joined by "; ", each after its kind.
    std::string Reason() const;
};

}  // namespace quendle::core_game::level_tool

#pragma once

#include <string>

#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"

namespace quendle::core_game::endless {

/// The endless levels, made off the main thread: level k (counted from 1) is always the same
/// board, proved to have exactly one completion before it is handed out. Main thread only.
class IEndlessLevelSource {
public:
    virtual ~IEndlessLevelSource() = default;

    /// The level string of endless level `index` (the catalogue's format); completes on the main
    /// thread once the level is made (at once when it was prepared). Fails with
    /// OperationCanceledException when `cancellationToken` is cancelled or the source stops
    /// before, and with the generator's failure should the level fail its proof.
    virtual engine::async::Task<std::string> Level(
        int index, engine::async::CancellationToken cancellationToken) = 0;
    /// Starts making endless level `index` in the background, if it is not made or being made.
    virtual void Prepare(int index) = 0;
};

}  // namespace quendle::core_game::endless

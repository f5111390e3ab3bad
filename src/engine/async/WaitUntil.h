#pragma once

#include <functional>

#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"

namespace quendle::engine::async {

/// Completes when `predicate` returns true: tested once now (true: complete at once) and then
/// once per frame on the current scheduler. A predicate that throws fails the task with that
/// exception. Cancelling `token` completes it at once with OperationCanceledException. Throws
/// (through the task) std::invalid_argument for an empty predicate.
Task<void> WaitUntil(std::function<bool()> predicate, CancellationToken token = {});

}  // namespace quendle::engine::async

#pragma once

#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"

namespace quendle::engine::async {

/// Completes during the next frame (the next Tick of the current scheduler, after its posted
/// actions and delays). Cancelling `token` completes it at once with OperationCanceledException.
Task<void> NextFrame(CancellationToken token = {});

}  // namespace quendle::engine::async

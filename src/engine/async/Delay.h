#pragma once

#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"

namespace quendle::engine::async {

/// Completes after `seconds` of game time (scaled by the scheduler's TimeScale) on the current
/// scheduler's frame clock, on the first frame whose game time reaches the deadline. Zero or
/// negative completes at once. Cancelling `token` completes it at once with
/// OperationCanceledException and drops the wait. Fails with std::logic_error when no scheduler
/// is current.
Task<void> Delay(double seconds, CancellationToken token = {});

/// Like Delay, in real (unscaled) time: TimeScale does not slow or pause it.
Task<void> DelayRealtime(double seconds, CancellationToken token = {});

}  // namespace quendle::engine::async

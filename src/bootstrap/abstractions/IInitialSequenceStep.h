#pragma once

#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"

namespace quendle::bootstrap::abstractions {

/// One step of the ordered start-up sequence: the steps run one after another in the order of the
/// sequence list, each awaited before the next starts. A step handles its own expected failures
/// (time-outs, SDK errors) and completes; a failure ends the start-up at that step.
///
/// `Initialize` runs on the main thread; a failure fails the start-up.
class IInitialSequenceStep {
public:
    virtual ~IInitialSequenceStep() = default;

    virtual engine::async::Task<void> Initialize(
        engine::async::CancellationToken cancellationToken) = 0;
};

}  // namespace quendle::bootstrap::abstractions

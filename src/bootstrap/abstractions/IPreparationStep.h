#pragma once

#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"

namespace quendle::bootstrap::abstractions {

/// Work that runs first in start-up, together with every other registered one (all started in
/// registration order, then awaited together). None is registered in this application.
///
/// `Initialize` runs on the main thread; a failure fails the start-up.
class IPreparationStep {
public:
    virtual ~IPreparationStep() = default;

    virtual engine::async::Task<void> Initialize(
        engine::async::CancellationToken cancellationToken) = 0;
};

}  // namespace quendle::bootstrap::abstractions

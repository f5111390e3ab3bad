#pragma once

#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"

namespace quendle::bootstrap::abstractions {

/// A service's own start-up work, run in the last phase of start-up together with every other
/// registered one (all started in registration order, then awaited together).
///
/// `Initialize` runs on the main thread; a failure fails the start-up.
class IBootstrapInitialize {
public:
    virtual ~IBootstrapInitialize() = default;

    virtual engine::async::Task<void> Initialize(
        engine::async::CancellationToken cancellationToken) = 0;
};

}  // namespace quendle::bootstrap::abstractions

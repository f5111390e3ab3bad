#pragma once

#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"

namespace quendle::bootstrap::abstractions {

/// Start-up work of the third phase, after the ordered sequence, run together with every other
/// registered one (all started in registration order, then awaited together). None is registered in
/// this application.
///
/// `Initialize` runs on the main thread; a failure fails the start-up.
class IBaseInitialize {
public:
    virtual ~IBaseInitialize() = default;

    virtual engine::async::Task<void> Initialize(
        engine::async::CancellationToken cancellationToken) = 0;
};

}  // namespace quendle::bootstrap::abstractions

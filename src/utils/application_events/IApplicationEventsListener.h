#pragma once

#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"

namespace quendle::utils::application_events {

/// Receives the application's pause and focus changes, in priority order, each call awaited
/// before the next listener's starts. Both calls complete at once by default, so a listener
/// overrides only what it needs. Main thread.
class IApplicationEventsListener {
public:
    virtual ~IApplicationEventsListener() = default;

    /// `isPause` true: the application goes to the background; false: it comes back.
    virtual engine::async::Task<void> OnPause(bool /*isPause*/,
                                              engine::async::CancellationToken /*token*/) {
        return engine::async::Task<void>::CompletedTask();
    }
    /// `isFocus` false: the application lost focus; true: it has it again.
    virtual engine::async::Task<void> OnFocus(bool /*isFocus*/,
                                              engine::async::CancellationToken /*token*/) {
        return engine::async::Task<void>::CompletedTask();
    }
};

}  // namespace quendle::utils::application_events

#pragma once

#include "engine/async/Task.h"

namespace quendle::common::data_cleanup {

/// Wipes the player's data: every cleanup participant, then every post-cleanup step. The task
/// fails with the first participant's failure, and the participants after it do not run.
/// Main thread.
class ICleanupHandler {
public:
    virtual ~ICleanupHandler() = default;

    virtual engine::async::Task<void> Cleanup() = 0;
};

}  // namespace quendle::common::data_cleanup

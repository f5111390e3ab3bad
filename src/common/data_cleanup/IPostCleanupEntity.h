#pragma once

#include "engine/async/Task.h"

namespace quendle::common::data_cleanup {

/// Work that runs after every `ICleanupEntity` has wiped its data; all of them run at the same
/// time and the deletion waits for them together. Main thread.
class IPostCleanupEntity {
public:
    virtual ~IPostCleanupEntity() = default;

    virtual engine::async::Task<void> Process() = 0;
};

}  // namespace quendle::common::data_cleanup

#pragma once

#include <memory>
#include <vector>

#include "common/data_cleanup/ICleanupEntity.h"
#include "common/data_cleanup/ICleanupHandler.h"
#include "common/data_cleanup/IPostCleanupEntity.h"

namespace quendle::common::data_cleanup {

/// `ICleanupHandler` over every registered `ICleanupEntity` (each first asked whether it can
/// clean, then all called one after another, in registration order) and every registered
/// `IPostCleanupEntity` (started together, awaited together). A refusal or a failure fails the
/// cleanup; after a refusal nothing was changed.
class CleanupHandler final : public ICleanupHandler {
public:
    CleanupHandler(std::vector<std::shared_ptr<ICleanupEntity>> cleanupEntities,
                   std::vector<std::shared_ptr<IPostCleanupEntity>> postCleanupEntities);

    engine::async::Task<void> Cleanup() override;

private:
    std::vector<std::shared_ptr<ICleanupEntity>> _cleanupEntities;
    std::vector<std::shared_ptr<IPostCleanupEntity>> _postCleanupEntities;
};

}  // namespace quendle::common::data_cleanup

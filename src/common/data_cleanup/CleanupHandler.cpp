#include "common/data_cleanup/CleanupHandler.h"

#include <utility>

#include "engine/async/WhenAll.h"

namespace quendle::common::data_cleanup {

CleanupHandler::CleanupHandler(std::vector<std::shared_ptr<ICleanupEntity>> cleanupEntities,
                               std::vector<std::shared_ptr<IPostCleanupEntity>> postCleanupEntities)
    : _cleanupEntities(std::move(cleanupEntities)),
      _postCleanupEntities(std::move(postCleanupEntities)) {}

engine::async::Task<void> CleanupHandler::Cleanup() {
    // A participant that would refuse stops the deletion before anything is wiped (the progress
    // in memory, which is cleaned first, included).
    for (const auto& entity : _cleanupEntities) {
        entity->EnsureCanCleanup();
    }
    for (const auto& entity : _cleanupEntities) {
        entity->Cleanup();
    }
    std::vector<engine::async::Task<void>> processes;
    processes.reserve(_postCleanupEntities.size());
    for (const auto& entity : _postCleanupEntities) {
        processes.push_back(entity->Process());
    }
    co_await engine::async::WhenAll(std::move(processes));
}

}  // namespace quendle::common::data_cleanup

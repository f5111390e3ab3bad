#pragma once

#include <memory>
#include <optional>

#include "common/data_cleanup/ICleanupEntity.h"
#include "common/storage/IStorage.h"
#include "core_game/endless/EndlessProgress.h"
#include "core_game/endless/IEndlessProgress.h"
#include "logger/ILogger.h"

namespace quendle::core_game::endless {

/// `IEndlessProgress` over `IStorage` (the preference store, written as the catalogue's progress
/// is); also a participant of the user-data deletion, whose `Cleanup` puts the value in memory
/// back to level 1 without writing it. No stored value gives level 1; a stored value that is not
/// a valid record, or one below 1, is logged as a warning and also gives level 1, so a damaged
/// value never stops the game.
class EndlessProgressStore final : public IEndlessProgress,
                                   public common::data_cleanup::ICleanupEntity {
public:
    EndlessProgressStore(std::shared_ptr<common::storage::IStorage> storage,
                         std::shared_ptr<logger::ILogger> logger);

    int NextLevel() override;
    void SetNextLevel(int index) override;
    void Save() override;

    void Cleanup() override;

private:
    EndlessProgress& Record();

    std::shared_ptr<common::storage::IStorage> _storage;
    std::shared_ptr<logger::ILogger> _logger;
    std::optional<EndlessProgress> _progress;
};

}  // namespace quendle::core_game::endless

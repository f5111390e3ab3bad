#pragma once

#include <memory>
#include <optional>

#include "common/data_cleanup/ICleanupEntity.h"
#include "common/storage/IStorage.h"
#include "core_game/statistics/IStatisticsService.h"
#include "logger/ILogger.h"

namespace quendle::core_game::statistics {

/// `IStatisticsService` over `IStorage` under `StatisticsRecord::StorageKey`, read when first
/// needed. No stored text gives empty statistics; a text that is not a valid record is logged
/// as a warning and also gives empty ones (it stays stored until the next record). A
/// participant of the user-data deletion, whose `Cleanup` empties the statistics in memory
/// without writing them (the deletion empties the store).
class StatisticsService final : public IStatisticsService,
                                public common::data_cleanup::ICleanupEntity {
public:
    StatisticsService(std::shared_ptr<common::storage::IStorage> storage,
                      std::shared_ptr<logger::ILogger> logger);

    const Statistics& Current() override;
    void RecordWin(int boardSize, double seconds) override;
    void RecordFailedCheck() override;
    void Clear() override;

    void Cleanup() override;

private:
    Statistics& Loaded();
    void Save();

    std::shared_ptr<common::storage::IStorage> _storage;
    std::shared_ptr<logger::ILogger> _logger;
    std::optional<Statistics> _statistics;
};

}  // namespace quendle::core_game::statistics

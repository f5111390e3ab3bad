/*
 * Keeps the player's statistics in an optional that is filled from storage on first use and
 * answers later calls from memory. Recording a win or a failed check changes that copy and then
 * writes the whole record back at once. Loading comes before saving, because Save reads the
 * optional without checking it.
 */
#include "core_game/statistics/StatisticsService.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "utils/field_json/FieldJson.h"

namespace quendle::core_game::statistics {

StatisticsService::StatisticsService(std::shared_ptr<common::storage::IStorage> storage,
                                     std::shared_ptr<logger::ILogger> logger)
    : _storage(std::move(storage)), _logger(std::move(logger)) {
    if (!_storage || !_logger) {
        throw std::invalid_argument("StatisticsService needs a storage and a logger");
    }
}

const Statistics& StatisticsService::Current() {
    return Loaded();
}

void StatisticsService::RecordWin(int boardSize, double seconds) {
    Loaded().RecordWin(boardSize, seconds);
    Save();
}

void StatisticsService::RecordFailedCheck() {
    Loaded().RecordFailedCheck();
    Save();
}

void StatisticsService::Clear() {
    // Fills the optional directly, so the old record is neither read nor parsed before it is
    // overwritten.
    _statistics.emplace();
    Save();
}

void StatisticsService::Cleanup() {
    // An empty value, not a reset optional: the next Loaded() finds it and does not go back to the
    // store.
    _statistics.emplace();
}

Statistics& StatisticsService::Loaded() {
    if (_statistics) {
        return *_statistics;
    }
    const std::string stored = _storage->Read(StatisticsRecord::StorageKey);
    if (stored.empty()) {
        return _statistics.emplace();
    }
    auto read = utils::field_json::Read<StatisticsRecord>(stored);
    if (!read) {
        _logger->Warning("Stored statistics are not a valid record, starting empty: {0}",
                         read.Error());
        return _statistics.emplace();
    }
    return _statistics.emplace(std::move(read).Value());
}

void StatisticsService::Save() {
    _storage->Write(StatisticsRecord::StorageKey, utils::field_json::Write(_statistics->Record()));
}

}  // namespace quendle::core_game::statistics

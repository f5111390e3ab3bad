/*
 * Holds the player's next endless level in memory, backed by a JSON record in storage. NextLevel,
 * SetNextLevel and Save go through Record, which reads storage on first use and then returns the
 * cached value; a change reaches storage only with Save.
 */
#include "core_game/endless/EndlessProgressStore.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "utils/field_json/FieldJson.h"

namespace quendle::core_game::endless {

EndlessProgressStore::EndlessProgressStore(std::shared_ptr<common::storage::IStorage> storage,
                                           std::shared_ptr<logger::ILogger> logger)
    : _storage(std::move(storage)), _logger(std::move(logger)) {
    if (!_storage || !_logger) {
        throw std::invalid_argument("EndlessProgressStore needs a storage and a logger");
    }
}

int EndlessProgressStore::NextLevel() {
    return Record().NextLevel;
}

void EndlessProgressStore::SetNextLevel(int index) {
    // An index of 0 or -3 becomes 1, so Save never writes a level that Record would reject.
    Record().NextLevel = std::max(1, index);
}

void EndlessProgressStore::Save() {
    _storage->Write(EndlessProgress::StorageKey, utils::field_json::Write(Record()));
}

void EndlessProgressStore::Cleanup() {
    // A default record, not an empty optional, which would make the next Record call read storage
    // again.
    _progress = EndlessProgress{};
}

EndlessProgress& EndlessProgressStore::Record() {
    if (_progress) {
        return *_progress;
    }
    // Set first, so every early return below yields level 1 and a bad value is read and logged
    // only once.
    _progress = EndlessProgress{};
    const std::string stored = _storage->Read(EndlessProgress::StorageKey);
    if (stored.empty()) {
        return *_progress;
    }
    auto read = utils::field_json::Read<EndlessProgress>(stored);
    if (!read) {
        _logger->Warning("The stored endless progress is not a valid record, level 1 is used: {0}",
                         read.Error());
        return *_progress;
    }
    if (read.Value().NextLevel < 1) {
        _logger->Warning("The stored endless level {0} is below 1, level 1 is used",
                         read.Value().NextLevel);
        return *_progress;
    }
    _progress = std::move(read).Value();
    return *_progress;
}

}  // namespace quendle::core_game::endless

#include "common/storage/PrefsStorage.h"

#include <stdexcept>
#include <utility>

namespace quendle::common::storage {

PrefsStorage::PrefsStorage(std::shared_ptr<engine::prefs::IPreferenceStore> store)
    : _store(std::move(store)) {
    if (!_store) {
        throw std::invalid_argument("PrefsStorage needs a preference store");
    }
}

std::string PrefsStorage::Read(const std::string& key) {
    return _store->GetString(key);
}

void PrefsStorage::Write(const std::string& key, const std::string& newValue) {
    // The outcome is reported by the store's own warning; callers of IStorage have no use for it.
    (void)_store->SetString(key, newValue);
}

}  // namespace quendle::common::storage

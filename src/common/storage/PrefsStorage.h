#pragma once

#include <memory>

#include "common/storage/IStorage.h"
#include "engine/prefs/IPreferenceStore.h"

namespace quendle::common::storage {

/// `IStorage` over the engine's preference store.
///
/// `Write` is durable when it returns, as every change of the preference store is; a write the
/// store could not put on disk is logged by the store (and kept in memory for this run, so a
/// following `Read` still sees it). A key holding an integer reads as the empty text.
class PrefsStorage final : public IStorage {
public:
    explicit PrefsStorage(std::shared_ptr<engine::prefs::IPreferenceStore> store);

    std::string Read(const std::string& key) override;
    void Write(const std::string& key, const std::string& newValue) override;

private:
    std::shared_ptr<engine::prefs::IPreferenceStore> _store;
};

}  // namespace quendle::common::storage

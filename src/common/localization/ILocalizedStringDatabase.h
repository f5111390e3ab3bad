#pragma once

#include <string>

#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"

namespace quendle::common::localization {

/// Localised texts by string table and entry, in the system language.
///
/// The lookup falls back as `LocalizationSettings` says: the entry in the table of the system
/// language; else in the table of the fallback language; else the entry key itself (logged as a
/// warning). A table that is missing or malformed counts as having no entries; nothing from the
/// assets fails a lookup, only a cancellation does. Tables load on a later frame. Main thread.
class ILocalizedStringDatabase {
public:
    virtual ~ILocalizedStringDatabase() = default;

    virtual engine::async::Task<std::string> GetLocalizedString(
        std::string tableKey, std::string entryKey,
        engine::async::CancellationToken cancellationToken) = 0;
    /// The same in the default table.
    virtual engine::async::Task<std::string> GetLocalizedString(
        std::string entryKey, engine::async::CancellationToken cancellationToken) = 0;
};

}  // namespace quendle::common::localization

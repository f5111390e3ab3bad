#pragma once

#include <string>

#include "common/localization/ILocalizedStringDatabase.h"
#include "common/localization/LocalizationEntry.h"
#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"

namespace quendle::common::localization {

/// The two lookups of localised texts, through the application's string database. The game
/// calls neither today; they stay as the localisation module's lookups for code that will.
class LocalizationEntryExtensions {
public:
    LocalizationEntryExtensions() = delete;

    /// `entry` in the default string table, in the current language (with its fallbacks).
    static engine::async::Task<std::string> GetLocalizedString(
        ILocalizedStringDatabase& database, std::string entry,
        engine::async::CancellationToken cancellationToken = {}) {
        return database.GetLocalizedString(std::move(entry), std::move(cancellationToken));
    }

    /// The entry's key in the entry's table.
    static engine::async::Task<std::string> GetLocalizedString(
        ILocalizedStringDatabase& database, const LocalizationEntry& entry,
        engine::async::CancellationToken cancellationToken = {}) {
        return database.GetLocalizedString(entry.TableKey(), entry.Key(),
                                           std::move(cancellationToken));
    }
};

}  // namespace quendle::common::localization

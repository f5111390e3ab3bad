#pragma once

#include <boost/describe/class.hpp>
#include <string>

namespace quendle::common::localization {

/// The project's localisation settings: the configuration asset "LocalizationSettings"
/// (configs/LocalizationSettings.json), read by field JSON.
///
/// The string table `T` of language `L` is the text asset "`T`.`L`" (for example
/// "Strings.English", the file Strings.English.json): one JSON object from entry keys to texts.
struct LocalizationSettings {
    static constexpr const char* AssetKey = "LocalizationSettings";

    /// The table of lookups that name none.
    std::string defaultTable = "Strings";
    /// The language whose table is used when the system language has no table, or its table
    /// lacks the entry.
    std::string fallbackLanguage = "English";
};

BOOST_DESCRIBE_STRUCT(LocalizationSettings, (), (defaultTable, fallbackLanguage))

}  // namespace quendle::common::localization

#pragma once

#include <string>
#include <utility>

namespace quendle::common::localization {

/// A reference to one localised text: the entry `Key` in the string table `TableKey`.
class LocalizationEntry {
public:
    LocalizationEntry(std::string tableKey, std::string key)
        : _tableKey(std::move(tableKey)), _key(std::move(key)) {}

    [[nodiscard]] const std::string& Key() const { return _key; }
    [[nodiscard]] const std::string& TableKey() const { return _tableKey; }

    friend bool operator==(const LocalizationEntry&, const LocalizationEntry&) = default;

private:
    std::string _tableKey;
    std::string _key;
};

}  // namespace quendle::common::localization

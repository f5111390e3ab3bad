#pragma once

#include <map>
#include <string>

#include "common/storage/IStorage.h"

namespace quendle::tests {

/// The storage double: text values by key in memory. A test may fill `values` beforehand and
/// read them and the number of writes afterwards.
class MemoryStorage final : public common::storage::IStorage {
public:
    /// The value under `key`, or the empty text (nothing is added for a key never written).
    std::string Read(const std::string& key) override;
    void Write(const std::string& key, const std::string& newValue) override;

    std::map<std::string, std::string> values;
    int writes = 0;
};

}  // namespace quendle::tests

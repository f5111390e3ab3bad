/*
 * Keeps the stored texts in a plain map, so tests can look at them directly.
 */
#include "support/MemoryStorage.h"

namespace quendle::tests {

std::string MemoryStorage::Read(const std::string& key) {
    const auto found = values.find(key);
    return found == values.end() ? std::string() : found->second;
}

void MemoryStorage::Write(const std::string& key, const std::string& newValue) {
    values[key] = newValue;
    // Writing an unchanged value counts too.
    ++writes;
}

}  // namespace quendle::tests

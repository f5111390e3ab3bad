/*
 * Keeps event parameters in a flat list whose order is the order of first insertion, with each key
 * held unique by a scan before every append.
 */
#include "modules/analytics/AnalyticsParameters.h"

#include <stdexcept>

namespace quendle::modules::analytics {

AnalyticsParameters::AnalyticsParameters(std::initializer_list<Entry> entries) {
    _entries.reserve(entries.size());
    for (const auto& [key, value] : entries) {
        Add(key, value);
    }
}

void AnalyticsParameters::Add(std::string key, AnalyticsValue value) {
    // Must run before the key is moved from below; a rejected key leaves the list unchanged.
    if (Find(key) != nullptr) {
        throw std::invalid_argument("AnalyticsParameters: the key '" + key +
                                    "' is already present");
    }
    _entries.emplace_back(std::move(key), std::move(value));
}

void AnalyticsParameters::Set(std::string key, AnalyticsValue value) {
    for (auto& entry : _entries) {
        if (entry.first == key) {
            entry.second = std::move(value);
            return;
        }
    }
    _entries.emplace_back(std::move(key), std::move(value));
}

// The pointer aims into the vector, so a later Add, Set or Clear can invalidate it.
const AnalyticsValue* AnalyticsParameters::Find(std::string_view key) const {
    for (const auto& entry : _entries) {
        if (entry.first == key) {
            return &entry.second;
        }
    }
    return nullptr;
}

}  // namespace quendle::modules::analytics

#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "modules/analytics/AnalyticsValue.h"

namespace quendle::modules::analytics {

/// The parameter map of an analytics event: text keys to values, each key at most once,
/// enumerated in the order the keys were first added (the order the sinks send them in).
/// Events have a handful of parameters, so lookups scan the list.
class AnalyticsParameters {
public:
    using Entry = std::pair<std::string, AnalyticsValue>;
    using const_iterator = std::vector<Entry>::const_iterator;

    AnalyticsParameters() = default;
    /// Throws std::invalid_argument when a key appears twice.
    AnalyticsParameters(std::initializer_list<Entry> entries);

    /// Adds a new key at the end; throws std::invalid_argument when the key is already there.
    void Add(std::string key, AnalyticsValue value);
    /// Replaces the value of a key in its place, or adds the key at the end.
    void Set(std::string key, AnalyticsValue value);
    /// The value of `key`, or null.
    const AnalyticsValue* Find(std::string_view key) const;
    void Clear() noexcept { _entries.clear(); }

    std::size_t Size() const noexcept { return _entries.size(); }
    bool Empty() const noexcept { return _entries.empty(); }
    const_iterator begin() const noexcept { return _entries.begin(); }
    const_iterator end() const noexcept { return _entries.end(); }

    friend bool operator==(const AnalyticsParameters&, const AnalyticsParameters&) = default;

private:
    std::vector<Entry> _entries;
};

}  // namespace quendle::modules::analytics

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/prefs/PreferenceWriteResult.h"

namespace quendle::engine::prefs {

/// A small persistent key-value store of texts and integers that survives restarts.
///
/// A key holds either a text or an integer; setting one kind replaces a value of the other.
/// Reading a key that is absent, or that holds the other kind, yields the given default.
///
/// Durability: every call that changes the store writes it to disk before it returns; a result
/// of `Saved` means the change survives a crash or power loss from then on. There is no separate
/// flush step that callers must remember. A failed write is returned (and logged by the
/// implementation); the change then stays in memory and goes to disk with the next successful
/// write or `Save()`.
///
/// Main thread only.
class IPreferenceStore {
public:
    virtual ~IPreferenceStore() = default;

    virtual std::string GetString(std::string_view key,
                                  std::string_view defaultValue = {}) const = 0;
    virtual std::int64_t GetInt(std::string_view key, std::int64_t defaultValue = 0) const = 0;
    virtual bool HasKey(std::string_view key) const = 0;

    virtual PreferenceWriteResult SetString(std::string_view key, std::string_view value) = 0;
    virtual PreferenceWriteResult SetInt(std::string_view key, std::int64_t value) = 0;
    /// Removing an absent key changes nothing and reports `Saved`.
    virtual PreferenceWriteResult DeleteKey(std::string_view key) = 0;
    virtual PreferenceWriteResult DeleteAll() = 0;

    /// Writes changes that an earlier failed write left only in memory; `Saved` at once when
    /// there are none.
    virtual PreferenceWriteResult Save() = 0;
    /// True while some change is only in memory (after a failed write).
    virtual bool HasUnsavedChanges() const = 0;
};

}  // namespace quendle::engine::prefs

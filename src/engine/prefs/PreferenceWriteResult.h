#pragma once

#include <string>

namespace quendle::engine::prefs {

/// What became of a change to the preference store.
struct PreferenceWriteResult {
    enum class Status {
        /// The change is on disk (or there was nothing to change).
        Saved,
        /// The file could not be replaced (disk full, I/O error). The change holds in memory for
        /// this run and is written with the next successful write or `Save()`; the file on disk
        /// still holds the previous content, intact.
        WriteFailed,
        /// The key or value is not valid UTF-8; nothing was changed.
        InvalidText,
    };

    Status status = Status::Saved;
    /// Empty when saved; otherwise what went wrong, for a log line.
    std::string message;

    bool Ok() const { return status == Status::Saved; }
    explicit operator bool() const { return Ok(); }
};

}  // namespace quendle::engine::prefs

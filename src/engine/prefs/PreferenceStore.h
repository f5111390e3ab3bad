#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/diagnostics/WarningSink.h"
#include "engine/files/AtomicFileWriter.h"
#include "engine/files/IFileOps.h"
#include "engine/prefs/IPreferenceStore.h"

namespace quendle::engine::prefs {

/// The preference store kept in one file, replaced atomically on every change (see
/// `AtomicFileWriter`), so a crash leaves either the previous store or the new one.
///
/// File format (version 1): one ASCII header line, then the body, nothing after it:
///
///     QUENDLE-PREFS 1 <body length in bytes> <CRC-32 of the body, 8 lowercase hex digits>\n
///     {"SessionCountKey":3,"UserData":"{...}"}
///
/// The body is a compact JSON object; a string member is a text value, an integer member an
/// integer value. The CRC-32 is zlib's (the one of gzip and PNG).
///
/// Opening never fails: a missing file is an empty store; a file that cannot be read or does
/// not pass the checks (header, length, checksum, JSON shape) is renamed to
/// "<name>.corrupt-<UTC date-time>" with a warning, and the store starts empty. Temporary files
/// left by a crash during a write are removed.
class PreferenceStore final : public IPreferenceStore {
public:
    /// Loads `file` (its folder must exist). `fileOps` is not owned and must outlive the store;
    /// null means the real system calls.
    explicit PreferenceStore(std::filesystem::path file,
                             diagnostics::WarningSink warnings = diagnostics::WarningSink(),
                             files::IFileOps* fileOps = nullptr);

    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    std::int64_t GetInt(std::string_view key, std::int64_t defaultValue = 0) const override;
    bool HasKey(std::string_view key) const override;

    PreferenceWriteResult SetString(std::string_view key, std::string_view value) override;
    PreferenceWriteResult SetInt(std::string_view key, std::int64_t value) override;
    PreferenceWriteResult DeleteKey(std::string_view key) override;
    PreferenceWriteResult DeleteAll() override;

    PreferenceWriteResult Save() override;
    bool HasUnsavedChanges() const override { return _unsaved; }

private:
    using Value = std::variant<std::string, std::int64_t>;

    void Load();
    void MoveAside(const std::string& reason);
    PreferenceWriteResult Set(std::string_view key, Value value);
    PreferenceWriteResult Persist();
    PreferenceWriteResult Reject(std::string reason) const;

    std::filesystem::path _file;
    diagnostics::WarningSink _warnings;
    files::AtomicFileWriter _writer;
    std::map<std::string, Value, std::less<>> _values;
    bool _unsaved = false;
};

}  // namespace quendle::engine::prefs

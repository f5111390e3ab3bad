#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetKind.h"

namespace quendle::engine::assets {

/// The keys of the assets folder, found by where files lie (no list to keep up to date):
///
/// | file                        | key   | kind                |
/// |-----------------------------|-------|---------------------|
/// | `layouts/<Key>.json`        | Key   | screen layout       |
/// | `configs/<Key>.json`        | Key   | configuration asset |
/// | `themes/<Key>.json`         | Key   | theme               |
/// | `<Key>.json`, `<Key>.txt`   | Key   | text asset          |
///
/// Other files (README.md, hidden files, other folders) are not assets. A key names one file in
/// the whole folder: two files with one key are a configuration fault.
class AssetIndex {
public:
    struct Entry {
        std::string key;
        AssetKind kind;
        std::filesystem::path path;  // absolute
        std::string relativePath;    // from the assets folder, with '/', for messages
    };

    /// Lists the folder. Throws std::invalid_argument when `root` is not a folder or a key is
    /// used twice (naming both files).
    static AssetIndex Scan(const std::filesystem::path& root);

    /// The entry of `key`, or null.
    const Entry* Find(std::string_view key) const;
    const std::filesystem::path& Root() const noexcept { return _root; }
    /// Every key, sorted.
    std::vector<std::string> Keys() const;

private:
    std::filesystem::path _root;
    std::map<std::string, Entry, std::less<>> _entries;
};

}  // namespace quendle::engine::assets

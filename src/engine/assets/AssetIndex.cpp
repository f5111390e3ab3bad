/*
 * Builds a map from asset key to file by walking three fixed subfolders and then the root itself,
 * without opening any file. Scan fills the map: its inner scan filters and sorts one folder's
 * files, and add turns each into an entry or throws on a clash. Find and Keys then only read the
 * finished map.
 */
#include "engine/assets/AssetIndex.h"

#include <algorithm>
#include <stdexcept>
#include <system_error>

namespace quendle::engine::assets {

namespace {

namespace fs = std::filesystem;

bool IsHidden(const fs::path& path) {
    const std::string name = path.filename().string();
    return name.empty() || name.front() == '.';
}

}  // namespace

AssetIndex AssetIndex::Scan(const fs::path& root) {
    std::error_code error;
    if (!fs::is_directory(root, error)) {
        throw std::invalid_argument("assets folder \"" + root.string() + "\" is not a folder");
    }
    AssetIndex index;
    index._root = fs::absolute(root, error);
    // absolute gives an empty path on failure, so the folder is then kept as it was passed in.
    if (error) {
        index._root = root;
    }

    const auto add = [&index](const fs::path& file, AssetKind kind, const std::string& folder) {
        // The key is the file name without its last extension: layouts/MainMenu.json gives
        // MainMenu, and a root file Levels.en.txt gives Levels.en.
        Entry entry{
            file.stem().string(), kind, index._root / folder / file.filename(),
            folder.empty() ? file.filename().string() : folder + "/" + file.filename().string()};
        // emplace leaves an existing entry in place, so the message can name both files; it copies
        // entry, which stays readable below.
        auto [it, inserted] = index._entries.emplace(entry.key, entry);
        if (!inserted) {
            throw std::invalid_argument("assets folder \"" + index._root.string() + "\": key \"" +
                                        entry.key + "\" is both " + it->second.relativePath +
                                        " and " + entry.relativePath);
        }
    };
    const auto scan = [&](const std::string& folder, AssetKind kind, bool allowText) {
        const fs::path dir = folder.empty() ? index._root : index._root / folder;
        // A missing subfolder adds no keys and does not fail the scan.
        if (!fs::is_directory(dir, error)) {
            return;
        }
        std::vector<fs::path> files;
        for (const auto& item : fs::directory_iterator(dir, error)) {
            if (item.is_regular_file(error) && !IsHidden(item.path())) {
                files.push_back(item.path());
            }
        }
        std::sort(files.begin(), files.end());  // the same message for a clash on every system
        for (const auto& file : files) {
            const std::string extension = file.extension().string();
            if (extension == ".json" || (allowText && extension == ".txt")) {
                add(file, kind, folder);
            }
        }
    };
    scan("layouts", AssetKind::Layout, false);
    scan("configs", AssetKind::Config, false);
    scan("themes", AssetKind::Theme, false);
    scan("", AssetKind::Text, true);
    return index;
}

const AssetIndex::Entry* AssetIndex::Find(std::string_view key) const {
    // The pointer returned points into the map, so it must not outlive the index.
    const auto it = _entries.find(key);
    return it == _entries.end() ? nullptr : &it->second;
}

std::vector<std::string> AssetIndex::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(_entries.size());
    for (const auto& [key, entry] : _entries) {
        keys.push_back(key);
    }
    return keys;
}

}  // namespace quendle::engine::assets

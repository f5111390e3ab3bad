/*
 * Picks the assets folder by building an ordered list of candidate paths and returning the first
 * that is a directory. An explicit folder bypasses the list and is either used or refused. Each
 * rejected candidate is collected, so the final exception can show the whole search.
 */
#include "engine/assets/AssetsDirectory.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace quendle::engine::assets {

namespace fs = std::filesystem;

fs::path AssetsDirectory::Locate(const std::optional<fs::path>& explicitFolder,
                                 fs::path executable) {
    std::error_code error;
    if (explicitFolder) {
        if (!fs::is_directory(*explicitFolder, error)) {
            throw std::invalid_argument("the assets folder \"" + explicitFolder->string() +
                                        "\" given on the command line is not a folder");
        }
        return *explicitFolder;
    }
    if (executable.empty()) {
        // On failure this yields an empty path, and the candidates relative to the executable are
        // then left out.
        executable = fs::read_symlink("/proc/self/exe", error);
    }
    std::vector<fs::path> candidates;
    if (!executable.empty()) {
        candidates.push_back(executable.parent_path() / "assets");
#ifdef QUENDLE_INSTALLED_ASSETS
        candidates.push_back(
            (executable.parent_path() / QUENDLE_INSTALLED_ASSETS).lexically_normal());
#endif
    }
    // An empty variable counts as unset; otherwise the candidate would be the relative path
    // assets, resolved against the working directory.
    if (const char* source = std::getenv("QUENDLE_SOURCE_DIR"); source != nullptr && *source) {
        candidates.push_back(fs::path(source) / "assets");
    }
#ifdef QUENDLE_BUILD_TREE_ASSETS
    candidates.emplace_back(QUENDLE_BUILD_TREE_ASSETS);
#endif
    std::string tried;
    for (const auto& candidate : candidates) {
        if (fs::is_directory(candidate, error)) {
            return candidate;
        }
        tried += (tried.empty() ? "" : ", ") + candidate.string();
    }
    throw std::invalid_argument(
        "no assets folder found (looked at: " + (tried.empty() ? std::string("nothing") : tried) +
        "); pass --assets-dir");
}

}  // namespace quendle::engine::assets

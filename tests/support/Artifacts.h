#pragma once

#include <filesystem>

namespace quendle::tests {

/// Where tests keep files for a look after the run (the screenshots): build/<preset>/artifacts,
/// made when missing.
inline std::filesystem::path Artifacts() {
    const auto folder = std::filesystem::path(QUENDLE_BINARY_DIR) / "artifacts";
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace quendle::tests

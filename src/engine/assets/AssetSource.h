#pragma once

#include <string>

namespace quendle::engine::assets {

/// What a reader gets to turn a file into an asset: the key, the file's path relative to the
/// assets folder (for messages) and its whole content.
struct AssetSource {
    std::string key;
    std::string relativePath;
    std::string text;
};

}  // namespace quendle::engine::assets

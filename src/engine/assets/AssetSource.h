#pragma once

#include <memory>
#include <string>

namespace quendle::engine::assets {

class AssetFiles;

/// What a reader gets to turn a file into an asset: the key, the file's path relative to the
/// assets folder (for messages), its whole content, and the folder it comes from, so that an
/// asset made of others (a layout's instances, a theme's base) can read them in the same load.
struct AssetSource {
    std::string key;
    std::string relativePath;
    std::string text;
    /// The folder of the file; null for a source that comes from no folder.
    std::shared_ptr<const AssetFiles> folder;
};

}  // namespace quendle::engine::assets

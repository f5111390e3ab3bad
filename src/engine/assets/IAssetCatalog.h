#pragma once

#include <string>

#include "engine/assets/AssetHandle.h"
#include "engine/assets/AssetType.h"

namespace quendle::engine::assets {

/// Loads assets by key, asynchronously, and keeps each loaded asset while handles to it are
/// held. Main thread.
class IAssetCatalog {
public:
    virtual ~IAssetCatalog() = default;

    /// Starts loading `key` as `type` and returns its handle at once; the load ends on a later
    /// frame, never inside this call. A load of a key and type already held (loading or
    /// loaded) joins it: one file read, one shared asset. An unknown key, a file of another kind
    /// or malformed content makes the load fail with an AssetLoadError naming the key.
    virtual AssetHandle Load(const std::string& key, const AssetType& type) = 0;

    /// Gives back one Load's handle (and its copies): the asset is freed when the last handle
    /// of that key and type is released. Empties `handle`. Throws std::logic_error for an empty
    /// handle, one released before, or one from another catalogue.
    virtual void Release(AssetHandle& handle) = 0;
};

}  // namespace quendle::engine::assets

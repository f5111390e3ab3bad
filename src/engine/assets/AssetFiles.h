#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/AssetIndex.h"
#include "engine/assets/AssetKind.h"
#include "engine/assets/AssetSource.h"

namespace quendle::engine::assets {

/// Reads the files of an assets folder by key, synchronously: the catalogue's reads, and those
/// of a reader whose asset is made of others (a layout's instances, a theme's base), which
/// happen within the load that needs them. Made as a shared object (std::make_shared): the
/// sources it reads point back at it. Main thread.
class AssetFiles : public std::enable_shared_from_this<AssetFiles> {
public:
    explicit AssetFiles(AssetIndex index) : _index(std::move(index)) {}
    AssetFiles(const AssetFiles&) = delete;
    AssetFiles& operator=(const AssetFiles&) = delete;

    const AssetIndex& Index() const noexcept { return _index; }

    /// Whether `key` is an asset of `kind`.
    bool Has(std::string_view key, AssetKind kind) const;

    /// The file of `key`, which must be an asset of `kind` (`typeName` names what it is asked
    /// for as, in the message of a key of another kind). Throws AssetLoadError naming the key,
    /// the file and the fault: an unknown key, a file of another kind, one that cannot be read.
    AssetSource Read(const std::string& key, AssetKind kind, std::string_view typeName) const;

    /// Files read so far.
    std::size_t Reads() const noexcept { return _reads; }

private:
    AssetIndex _index;
    mutable std::size_t _reads = 0;
};

}  // namespace quendle::engine::assets

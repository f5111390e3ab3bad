#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>

#include "engine/assets/AssetFiles.h"
#include "engine/assets/AssetIndex.h"
#include "engine/assets/IAssetCatalog.h"
#include "engine/async/CancellationSource.h"

namespace quendle::engine::assets {

/// The asset catalogue over an assets folder (see AssetIndex for which file is which key).
///
/// A load waits for the next frame of the current scheduler, then reads and parses the file on
/// the main thread, so it always ends on a later frame and never inside Load. Parsed assets
/// are cached per key and type while handles are held: loads of a held key join it, and the
/// last Release frees it. A failed load is not cached for later loads, which try again.
///
/// Destroying the catalogue fails the loads still waiting (OperationCanceledException); handles
/// stay readable. Main thread only.
class AssetCatalog final : public IAssetCatalog {
public:
    explicit AssetCatalog(AssetIndex index);
    /// Scans `root` (AssetIndex::Scan; throws std::invalid_argument for a bad folder).
    explicit AssetCatalog(const std::filesystem::path& root)
        : AssetCatalog(AssetIndex::Scan(root)) {}
    ~AssetCatalog() override;
    AssetCatalog(const AssetCatalog&) = delete;
    AssetCatalog& operator=(const AssetCatalog&) = delete;

    AssetHandle Load(const std::string& key, const AssetType& type) override;
    void Release(AssetHandle& handle) override;

    const AssetIndex& Index() const noexcept { return _files->Index(); }
    /// The folder's files, for code that reads an asset synchronously (the first scene).
    const std::shared_ptr<const AssetFiles>& Files() const noexcept { return _files; }
    /// Loads (key and type) currently held by at least one handle.
    std::size_t HeldCount() const noexcept { return _cache.size(); }
    /// Whether a handle still holds the asset `key` (of any type).
    bool IsHeld(const std::string& key) const;
    /// Files read so far, including those a reader read within its load (a joined load reads
    /// nothing).
    std::size_t FileReads() const noexcept { return _files->Reads(); }

private:
    struct Entry {
        std::shared_ptr<detail::AssetOperation> operation;
        int references = 0;
    };
    using CacheKey = std::pair<std::string, std::type_index>;

    std::shared_ptr<const AssetFiles> _files;
    std::map<CacheKey, Entry> _cache;
    async::CancellationSource _lifetime;  // cancelled when the catalogue goes
};

}  // namespace quendle::engine::assets

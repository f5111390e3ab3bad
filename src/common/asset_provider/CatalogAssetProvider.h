#pragma once

#include <map>
#include <memory>
#include <string>

#include "common/asset_provider/IAssetProvider.h"
#include "engine/assets/AssetHandle.h"
#include "engine/assets/IAssetCatalog.h"

namespace quendle::common::asset_provider {

/// The asset provider over the asset catalogue. It keeps one catalogue handle per key, whatever
/// type was asked for, and never forgets a key:
///
/// - The first request of a key starts the catalogue load and stores its handle at once, so a
///   second request during the load joins it. A failed load fails that first request.
/// - Later requests of the key wait for that load if it still runs and complete with its asset
///   when it is of the type asked for, with none otherwise (also when that load failed). No key
///   is ever loaded twice by one provider.
/// - Every request honours its token: cancelled before the request or while it waits for the
///   load, the request fails at once with OperationCanceledException; the load goes on and the
///   asset stays held.
///
/// Dispose starts the release and returns at once: on the next frame every held handle is
/// released, one release per key; a failure there goes to the unobserved-failure report.
/// Requests after Dispose fail with std::logic_error. Main thread only.
class CatalogAssetProvider final : public IAssetProvider {
public:
    explicit CatalogAssetProvider(std::shared_ptr<engine::assets::IAssetCatalog> catalog);
    /// Does not release: Dispose does (an undisposed provider keeps its assets).
    ~CatalogAssetProvider() override = default;

    engine::async::Task<std::shared_ptr<const void>> LoadUntyped(
        std::string address, engine::assets::AssetType type,
        engine::async::CancellationToken cancellationToken) override;

    /// Idempotent.
    void Dispose() override;

private:
    std::shared_ptr<engine::assets::IAssetCatalog> _catalog;
    std::map<std::string, engine::assets::AssetHandle, std::less<>> _cachedObjects;
    bool _disposed = false;
};

}  // namespace quendle::common::asset_provider

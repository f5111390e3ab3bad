#pragma once

#include "common/asset_provider/CatalogAssetProvider.h"
#include "common/asset_provider/IAssetProvider.h"
#include "engine/container/DiContainer.h"
#include "engine/container/IInstaller.h"

namespace quendle::common::asset_provider {

/// Registers `IAssetProvider` -> `CatalogAssetProvider`, transient: every owner gets its own
/// provider. Needs the asset catalogue.
class AssetProviderInstaller final : public engine::container::IInstaller {
public:
    void InstallBindings(engine::container::DiContainer& container) override {
        container.Bind<IAssetProvider>().To<CatalogAssetProvider>().AsTransient();
    }
};

}  // namespace quendle::common::asset_provider

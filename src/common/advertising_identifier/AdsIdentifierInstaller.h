#pragma once

#include "engine/container/DiContainer.h"
#include "engine/container/IInstaller.h"

namespace quendle::common::advertising_identifier {

/// Registers `AndroidAdsIdentifierProvider` as one instance under `IAdsIdentifierProvider` and
/// the start-up initializer, on every platform (elsewhere the platform client reports a failure
/// and the provider reports personalised ads as disabled). Needs `IAdvertisingIdSdk`.
class AdsIdentifierInstaller final : public engine::container::IInstaller {
public:
    void InstallBindings(engine::container::DiContainer& container) override;
};

}  // namespace quendle::common::advertising_identifier

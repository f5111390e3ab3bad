#pragma once

#include "engine/container/DiContainer.h"
#include "engine/container/IInstaller.h"

namespace quendle::common::config_service {

/// Registers `GeneralConfigHandler` as one instance under its interfaces
/// (`IGeneralConfigHandler`, the start-up initializer and the disposable role). Needs an asset
/// provider and `IUtcClock`.
class ConfigServiceInstaller final : public engine::container::IInstaller {
public:
    void InstallBindings(engine::container::DiContainer& container) override;
};

}  // namespace quendle::common::config_service

#pragma once

#include "engine/container/DiContainer.h"
#include "engine/container/IInstaller.h"

namespace quendle::common::localization {

/// Registers `StringTableDatabase` under `ILocalizedStringDatabase`, single. Needs the asset
/// provider, the device information and the logger registered.
class LocalizationInstaller final : public engine::container::IInstaller {
public:
    void InstallBindings(engine::container::DiContainer& container) override;
};

}  // namespace quendle::common::localization

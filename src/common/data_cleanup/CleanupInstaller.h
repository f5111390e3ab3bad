#pragma once

#include "engine/container/DiContainer.h"
#include "engine/container/IInstaller.h"

namespace quendle::common::data_cleanup {

/// Registers `CleanupHandler` (as `ICleanupHandler`) and `GeneralDataEntity` (as
/// `ICleanupEntity`), both single. Installed after the other participants (the progress), so
/// that the general data goes last. Needs the preference store, the device information and the
/// logger registered.
class CleanupInstaller final : public engine::container::IInstaller {
public:
    void InstallBindings(engine::container::DiContainer& container) override;
};

}  // namespace quendle::common::data_cleanup

#pragma once

#include "engine/container/DiContainer.h"
#include "engine/container/IInstaller.h"

namespace quendle::data_deletion {

/// Registers `UserDataDeletionState` as a state (transient). Needs the cleanup handler and the
/// root notifier registered.
class DataDeletionInstaller final : public engine::container::IInstaller {
public:
    void InstallBindings(engine::container::DiContainer& container) override;
};

}  // namespace quendle::data_deletion

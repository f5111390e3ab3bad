#pragma once

#include "common/storage/IStorage.h"
#include "common/storage/PrefsStorage.h"
#include "engine/container/DiContainer.h"
#include "engine/container/IInstaller.h"

namespace quendle::common::storage {

/// Registers `IStorage` -> `PrefsStorage`, one instance. Needs the preference store.
class StorageInstaller final : public engine::container::IInstaller {
public:
    void InstallBindings(engine::container::DiContainer& container) override {
        container.Bind<IStorage>().To<PrefsStorage>().AsSingle();
    }
};

}  // namespace quendle::common::storage

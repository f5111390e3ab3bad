#pragma once

#include "engine/container/DiContainer.h"
#include "engine/container/IInstaller.h"
#include "logger/installers/LoggerInstaller.h"

namespace quendle::logger::installers {

/// The logger's installer as a context lists it; its only work is to install `LoggerInstaller`.
class AssetLoggerInstaller final : public engine::container::IInstaller {
public:
    void InstallBindings(engine::container::DiContainer& container) override {
        container.Install<LoggerInstaller>();
    }
};

}  // namespace quendle::logger::installers

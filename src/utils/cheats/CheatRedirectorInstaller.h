/*
 * Binds the redirector that ignores its requests, so whoever resolves ICheatRedirector always sees
 * the interface as shown, and all share one instance with its two events.
 */
#pragma once

#include "engine/container/DiContainer.h"
#include "engine/container/IInstaller.h"
#include "utils/cheats/EmptyCheatRedirector.h"
#include "utils/cheats/ICheatRedirector.h"

namespace quendle::utils::cheats {

/// Registers `EmptyCheatRedirector` as one instance under `ICheatRedirector`.
class CheatRedirectorInstaller final : public engine::container::IInstaller {
public:
    void InstallBindings(engine::container::DiContainer& container) override {
        container.Bind<EmptyCheatRedirector>().As<ICheatRedirector>().AsSingle();
    }
};

}  // namespace quendle::utils::cheats

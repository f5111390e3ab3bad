#pragma once

#include "engine/container/DiContainer.h"
#include "engine/container/IInstaller.h"

namespace quendle::core_game::states {

/// Registers the level flow's root states, `CoreGameState` then `WinGameState`, as states
/// (transient: a new instance for every entry).
class CoreGameInstaller final : public engine::container::IInstaller {
public:
    void InstallBindings(engine::container::DiContainer& container) override;
};

}  // namespace quendle::core_game::states

#pragma once

#include "engine/container/DiContainer.h"
#include "engine/container/IInstaller.h"

namespace quendle::core_game::sound {

/// Registers the stored sound switch, `SoundSettings` as `ISoundSettings` (single). Needs the
/// preference store registered.
class SoundInstaller final : public engine::container::IInstaller {
public:
    void InstallBindings(engine::container::DiContainer& container) override;
};

}  // namespace quendle::core_game::sound

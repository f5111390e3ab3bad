#pragma once

#include "engine/container/DiContainer.h"
#include "engine/container/IInstaller.h"

namespace quendle::core_game::sound {

/// Registers the stored sound switch, `SoundSettings` as `ISoundSettings` (single), and the
/// player of the synthesised sounds, `MixerSoundPlayer` as `ISoundPlayer` (single: it opens the
/// audio device once, when first asked for; without a device it stays silent). Needs the
/// preference store and the loggers registered.
class SoundInstaller final : public engine::container::IInstaller {
public:
    void InstallBindings(engine::container::DiContainer& container) override;
};

}  // namespace quendle::core_game::sound

/*
 * Binds the sound switch and the player as container singles, so the player and any other user of
 * ISoundSettings share one switch object.
 */
#include "core_game/sound/SoundInstaller.h"

#include "core_game/sound/ISoundPlayer.h"
#include "core_game/sound/ISoundSettings.h"
#include "core_game/sound/MixerSoundPlayer.h"
#include "core_game/sound/SoundSettings.h"

namespace quendle::core_game::sound {

void SoundInstaller::InstallBindings(engine::container::DiContainer& container) {
    container.Bind<SoundSettings>().As<ISoundSettings>().AsSingle();
    container.Bind<ISoundPlayer>().To<MixerSoundPlayer>().AsSingle();
}

}  // namespace quendle::core_game::sound

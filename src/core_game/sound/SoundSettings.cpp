/*
 * Keeps no copy of the sound switch: each read asks the preference store, with 1 as the default,
 * and any non-zero integer counts as on.
 */
#include "core_game/sound/SoundSettings.h"

#include <stdexcept>
#include <utility>

namespace quendle::core_game::sound {

SoundSettings::SoundSettings(std::shared_ptr<engine::prefs::IPreferenceStore> store)
    : _store(std::move(store)) {
    if (!_store) {
        throw std::invalid_argument("SoundSettings needs a preference store");
    }
}

bool SoundSettings::IsSoundOn() const {
    return _store->GetInt(SoundEnabledKey, 1) != 0;
}

void SoundSettings::SetSoundOn(bool on) {
    (void)_store->SetInt(SoundEnabledKey, on ? 1 : 0);
}

}  // namespace quendle::core_game::sound

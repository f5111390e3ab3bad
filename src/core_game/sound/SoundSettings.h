#pragma once

#include <memory>

#include "core_game/sound/ISoundSettings.h"
#include "engine/prefs/IPreferenceStore.h"

namespace quendle::core_game::sound {

/// The sound switch in the preference store under `SoundEnabledKey` (integer 1 or 0); on until
/// the player switches it off. A failed write keeps the new value for this run (the store logs
/// it).
class SoundSettings final : public ISoundSettings {
public:
    static constexpr const char* SoundEnabledKey = "sound_enabled";

    explicit SoundSettings(std::shared_ptr<engine::prefs::IPreferenceStore> store);

    bool IsSoundOn() const override;
    void SetSoundOn(bool on) override;

private:
    std::shared_ptr<engine::prefs::IPreferenceStore> _store;
};

}  // namespace quendle::core_game::sound

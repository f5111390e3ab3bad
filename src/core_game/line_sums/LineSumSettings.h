#pragma once

#include <memory>

#include "core_game/line_sums/ILineSumSettings.h"
#include "engine/events/Event.h"
#include "engine/prefs/IPreferenceStore.h"

namespace quendle::core_game::line_sums {

/// The line-sums switch in the preference store under `LineSumsKey` (integer 1 or 0). A failed
/// write keeps the new value for this run (the store logs it).
class LineSumSettings final : public ILineSumSettings {
public:
    static constexpr const char* LineSumsKey = "line_sums";

    explicit LineSumSettings(std::shared_ptr<engine::prefs::IPreferenceStore> store);

    bool AreLineSumsOn() const override;
    void SetLineSumsOn(bool on) override;
    engine::events::Event<bool>& Changed() override { return _changed; }

private:
    std::shared_ptr<engine::prefs::IPreferenceStore> _store;
    bool _on = false;
    engine::events::Event<bool> _changed;
};

}  // namespace quendle::core_game::line_sums

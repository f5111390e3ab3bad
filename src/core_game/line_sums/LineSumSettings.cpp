/*
 * Caches the stored switch at construction, so reads never touch the store again, while each set
 * writes through to it.
 */
#include "core_game/line_sums/LineSumSettings.h"

#include <stdexcept>
#include <utility>

namespace quendle::core_game::line_sums {

LineSumSettings::LineSumSettings(std::shared_ptr<engine::prefs::IPreferenceStore> store)
    : _store(std::move(store)) {
    if (!_store) {
        throw std::invalid_argument("LineSumSettings needs a preference store");
    }
    _on = _store->GetInt(LineSumsKey, 0) != 0;
}

bool LineSumSettings::AreLineSumsOn() const {
    return _on;
}

void LineSumSettings::SetLineSumsOn(bool on) {
    (void)_store->SetInt(LineSumsKey, on ? 1 : 0);
    // The cached value changes before the event is raised, so a handler that asks AreLineSumsOn
    // gets the new value.
    if (on != _on) {
        _on = on;
        _changed.Raise(on);
    }
}

}  // namespace quendle::core_game::line_sums

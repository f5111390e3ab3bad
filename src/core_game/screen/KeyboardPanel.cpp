/*
 * Merges the taps of separate keys into one event, leaving out keys with no tap target.
 */
#include "core_game/screen/KeyboardPanel.h"

namespace quendle::core_game::screen {

KeyboardPanel::KeyboardPanel() {
    OnKeyClick.Subscribe([](KeyboardButtonType, int) {});
}

void KeyboardPanel::Init() {
    _taps.clear();
    for (const auto& key : buttons) {
        if (!key || !key->button) {
            continue;
        }
        engine::scene::Ref<KeyboardButton> ref = key;
        // Type and digit are read at the tap, not at Init, and only if the key still exists.
        _taps.push_back(key->button->OnClick.SubscribeScoped([this, ref] {
            if (ref) {
                OnKeyClick.Raise(ref->type, ref->DigitValue);
            }
        }));
    }
}

}  // namespace quendle::core_game::screen

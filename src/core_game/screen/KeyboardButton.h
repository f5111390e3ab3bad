#pragma once

#include "core_game/screen/KeyboardButtonType.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"

namespace quendle::core_game::screen {

/// One key of the game's keyboard; every field is set in the layout.
class KeyboardButton : public engine::scene::Component {
public:
    /// The key's tap target.
    engine::scene::Ref<engine::ui::Button> button;
    KeyboardButtonType type = KeyboardButtonType::Digit;
    /// The digit of a Digit key (passed along for every key).
    int DigitValue = 0;
};

}  // namespace quendle::core_game::screen

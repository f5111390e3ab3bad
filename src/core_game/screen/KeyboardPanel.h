#pragma once

#include <vector>

#include "core_game/screen/KeyboardButton.h"
#include "core_game/screen/KeyboardButtonType.h"
#include "engine/events/Event.h"
#include "engine/events/ScopedSubscription.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace quendle::core_game::screen {

/// The game's on-screen keyboard: raises `OnKeyClick` with the key's type and digit when a key
/// is tapped (after `Init`).
class KeyboardPanel : public engine::scene::Component {
public:
    KeyboardPanel();

    /// Set in the layout: the keys.
    std::vector<engine::scene::Ref<KeyboardButton>> buttons;

    engine::events::Event<KeyboardButtonType, int> OnKeyClick;

    /// Attaches every key's tap to `OnKeyClick` (again from scratch when called twice).
    void Init();

private:
    std::vector<engine::events::ScopedSubscription> _taps;
};

}  // namespace quendle::core_game::screen

/*
 * Remembers whether the dot is active, so a theme change can pick the matching colour again
 * without a new SetStatus call.
 */
#include "core_game/tutorial/TutorialPoint.h"

namespace quendle::core_game::tutorial {

void TutorialPoint::SetStatus(bool isActive) {
    _active = isActive;
    ApplyColor();
}

void TutorialPoint::OnThemeChanged(const engine::theme::Theme&) {
    ApplyColor();
}

void TutorialPoint::ApplyColor() {
    if (image) {
        image->SetColor(_active ? activeColor : inactiveColor);
    }
}

}  // namespace quendle::core_game::tutorial

/*
 * Switches one dot between its two fixed colours, doing nothing without an image.
 */
#include "core_game/tutorial/TutorialPoint.h"

namespace quendle::core_game::tutorial {

void TutorialPoint::SetStatus(bool isActive) {
    if (image) {
        image->SetColor(isActive ? ActiveColor : InactiveColor);
    }
}

}  // namespace quendle::core_game::tutorial

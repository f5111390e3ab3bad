#pragma once

#include "engine/layout/ComponentRegistry.h"

namespace quendle::core_game::screen {

/// Registers the components of the level's screens under their class names, so that the
/// "CoreGameScreen" and "WinScreen" layouts can use them: Cell, Grid, KeyboardButton (its type
/// is the property "keyType", since "type" names the component in a layout), KeyboardPanel,
/// CoreGameScreen, SettingsPopup, CheatCompleteNumbersButton, TutorialPopup, TutorialPoint,
/// TutorialScroller, TutorialSlidePicture, WinGameScreen, RaysPicture and DynamicPanel. Registering
/// twice changes nothing.
void RegisterGameViewComponents(engine::layout::ComponentRegistry& registry);

}  // namespace quendle::core_game::screen

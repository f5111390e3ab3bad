/*
 * Turns the build flag QUENDLE_DEBUG_BUILD into the node's active state: Awake asks IsDebugBuild
 * and hands the answer to ShowFor.
 */
#include "core_game/screen/CheatCompleteNumbersButton.h"

#include "engine/scene/Node.h"

namespace quendle::core_game::screen {

bool CheatCompleteNumbersButton::IsDebugBuild() {
#ifdef QUENDLE_DEBUG_BUILD
    return true;
#else
    return false;
#endif
}

void CheatCompleteNumbersButton::ShowFor(bool debugBuild) {
    GetNode().SetActive(debugBuild);
}

}  // namespace quendle::core_game::screen

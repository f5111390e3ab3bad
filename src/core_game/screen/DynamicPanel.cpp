/*
 * Shows and hides by setting alpha to 1 or 0, skipping unset references; the nodes' active state
 * is not touched.
 */
#include "core_game/screen/DynamicPanel.h"

namespace quendle::core_game::screen {

void DynamicPanel::Show() {
    for (const auto& panel : dynamicPanels) {
        if (panel) {
            panel->SetAlpha(1.0f);
        }
    }
}

void DynamicPanel::Hide() {
    for (const auto& panel : dynamicPanels) {
        if (panel) {
            panel->SetAlpha(0.0f);
        }
    }
}

}  // namespace quendle::core_game::screen

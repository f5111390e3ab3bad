#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/CanvasGroup.h"

namespace quendle::core_game::screen {

/// A set of layers a layout shows or hides together, at once and without a fade.
class DynamicPanel : public engine::scene::Component {
public:
    /// Set in the layout.
    std::vector<engine::scene::Ref<engine::ui::CanvasGroup>> dynamicPanels;

    /// Every layer fully visible.
    void Show();
    /// Every layer transparent.
    void Hide();
};

}  // namespace quendle::core_game::screen

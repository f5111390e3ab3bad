#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace quendle::core_game::screen {

/// The level screen's hint and history controls (undo, hint, redo) and the hint's sentence
/// above the board; the level screen answers the buttons. Every part is optional.
class HintBar : public engine::scene::Component {
public:
    // Set in the layout.
    engine::scene::Ref<engine::ui::Button> undoButton;
    engine::scene::Ref<engine::ui::Button> hintButton;
    engine::scene::Ref<engine::ui::Button> redoButton;
    engine::scene::Ref<engine::ui::Label> undoCaption;
    engine::scene::Ref<engine::ui::Label> hintCaption;
    engine::scene::Ref<engine::ui::Label> redoCaption;
    /// The sentence's panel, hidden until a hint shows one, and its text.
    engine::scene::Ref<engine::scene::Node> messagePanel;
    engine::scene::Ref<engine::ui::Label> message;

    void SetCaptions(const std::string& undo, const std::string& hint, const std::string& redo);
    void ShowMessage(const std::string& text);
    void HideMessage();
    /// The sentence shown, or empty when none is.
    std::string Message() const;
};

}  // namespace quendle::core_game::screen

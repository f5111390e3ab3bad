#pragma once

#include <string>
#include <vector>

#include "core_game/tutorial/TutorialPoint.h"
#include "core_game/tutorial/TutorialScroller.h"
#include "engine/events/Event.h"
#include "engine/events/ScopedSubscription.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace quendle::core_game::tutorial {

/// The how-to-play popup of one board size: the size's slides in a swipeable scroller, the tip
/// of the current slide and page dots. `Init` prepares it before each showing (back to slide 0);
/// `Close` (its close button) raises `OnClose`, and the owner hides it.
class TutorialPopup : public engine::scene::Component {
public:
    static constexpr int Steps3x3 = 2;
    static constexpr int Steps4x4 = 6;
    static constexpr int Steps5x5 = 1;

    TutorialPopup();

    // Set in the layout.
    engine::scene::Ref<engine::ui::Label> description;
    std::vector<engine::scene::Ref<TutorialPoint>> points;
    engine::scene::Ref<engine::scene::Node> content3x3;
    engine::scene::Ref<engine::scene::Node> content4x4;
    engine::scene::Ref<engine::scene::Node> content5x5;
    engine::scene::Ref<TutorialScroller> scroller3x3;
    engine::scene::Ref<TutorialScroller> scroller4x4;
    engine::scene::Ref<TutorialScroller> scroller5x5;
    /// The close controls; a tap on any calls Close.
    std::vector<engine::scene::Ref<engine::ui::Button>> closeButtons;

    engine::events::Event<> OnClose;

    /// Shows the slides of board size `levelSize` (3, 4 or 5; any other size: 3x3) from slide 0.
    void Init(int levelSize);
    void Close();

    TutorialScroller* CurrentScroller() const { return _currentScroller.Get(); }

protected:
    void Awake() override;

private:
    void OnSlideChanged(int slide);
    void UpdateDescription(int slide);

    engine::scene::Ref<TutorialScroller> _currentScroller;
    const std::vector<std::string>* _currentLabels;
    engine::events::ScopedSubscription _slideChanged;
    std::vector<engine::events::ScopedSubscription> _closeClicks;
};

}  // namespace quendle::core_game::tutorial

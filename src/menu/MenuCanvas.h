#pragma once

#include <string>

#include "engine/events/Event.h"
#include "engine/events/ScopedSubscription.h"
#include "engine/layout/ComponentType.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Label.h"

namespace quendle::menu {

/// The main menu screen: a Start group for a player who has not started, a Continue group
/// (continue and restart) for a returning player, the endless mode's button (optional, always
/// shown) and the settings button. The taps raise `StartClick`, `RestartClick`,
/// `ContinueClick`, `EndlessClick` and `SettingsClick` (only when subscribed).
/// Fields are set in the layout; a group's two parts are the references "<group>._canvas" and
/// "<group>._raycaster".
class MenuCanvas : public engine::scene::Component {
public:
    /// A button group with a drawing layer of its own: a disabled group is neither drawn nor
    /// tappable.
    struct CanvasContainer {
        engine::scene::Ref<engine::ui::Canvas> _canvas;
        engine::scene::Ref<engine::ui::GraphicRaycaster> _raycaster;

        void Enable() { Switch(true); }
        void Disable() { Switch(false); }
        [[nodiscard]] bool IsEnabled() const {
            return _canvas && _canvas->Enabled() && _raycaster && _raycaster->Enabled();
        }

    private:
        void Switch(bool on) {
            _canvas->SetEnabled(on);
            _raycaster->SetEnabled(on);
        }
    };

    engine::scene::Ref<engine::ui::Button> startButton;
    engine::scene::Ref<engine::ui::Button> restartButton;
    engine::scene::Ref<engine::ui::Button> continueButton;
    engine::scene::Ref<engine::ui::Button> settingsButton;
    engine::scene::Ref<engine::ui::Button> endlessButton;
    engine::scene::Ref<engine::ui::Label> endlessButtonText;
    engine::scene::Ref<engine::ui::Label> startButtonText;
    engine::scene::Ref<engine::ui::Label> continueButtonText;

    engine::events::Event<> StartClick;
    engine::events::Event<> RestartClick;
    engine::events::Event<> ContinueClick;
    engine::events::Event<> SettingsClick;
    engine::events::Event<> EndlessClick;

    static void DescribeLayout(engine::layout::ComponentType<MenuCanvas>& type);

    void ShowStartContainer();
    void ShowContinueContainer();
    void SetStartButtonText(std::string text);
    void SetContinueButtonText(std::string text);
    /// Without the endless button in the layout, nothing.
    void SetEndlessButtonText(std::string text);

    [[nodiscard]] const CanvasContainer& StartPlayerContainer() const {
        return _startPlayerContainer;
    }
    [[nodiscard]] const CanvasContainer& ContinuePlayerContainer() const {
        return _continuePlayerContainer;
    }

protected:
    void Awake() override;

private:
    CanvasContainer _startPlayerContainer;
    CanvasContainer _continuePlayerContainer;
    engine::events::ScopedSubscription _startClick;
    engine::events::ScopedSubscription _restartClick;
    engine::events::ScopedSubscription _continueClick;
    engine::events::ScopedSubscription _settingsClick;
    engine::events::ScopedSubscription _endlessClick;
};

}  // namespace quendle::menu

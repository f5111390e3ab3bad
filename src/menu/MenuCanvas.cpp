/*
 * Turns taps on the menu's buttons into the canvas's own click events and switches between its two
 * button groups. DescribeLayout names the references that a layout fills in. Awake then ties the
 * buttons to the events, so the button references have to be set by that time. After that, callers
 * pick a group and set the label texts.
 */
#include "menu/MenuCanvas.h"

#include <utility>

namespace quendle::menu {

namespace {

// The handler keeps a reference to `event`, so the event has to outlive the subscription. In
// MenuCanvas both are members, and the subscriptions are declared after the events and therefore
// destroyed first. An unset button is skipped and leaves `subscription` untouched.
void Connect(const engine::scene::Ref<engine::ui::Button>& button, engine::events::Event<>& event,
             engine::events::ScopedSubscription& subscription) {
    if (button) {
        subscription = button->OnClick.SubscribeScoped([&event] { event.Raise(); });
    }
}

}  // namespace

void MenuCanvas::DescribeLayout(engine::layout::ComponentType<MenuCanvas>& type) {
    using engine::ui::Canvas;
    using engine::ui::GraphicRaycaster;
    // The groups' parts need lambdas because a pointer to member of MenuCanvas cannot name a field
    // nested inside another member.
    type.Reference<Canvas>("_startPlayerContainer._canvas",
                           [](MenuCanvas& m, Canvas* c) { m._startPlayerContainer._canvas = c; })
        .Reference<GraphicRaycaster>(
            "_startPlayerContainer._raycaster",
            [](MenuCanvas& m, GraphicRaycaster* r) { m._startPlayerContainer._raycaster = r; })
        .Reference<Canvas>("_continuePlayerContainer._canvas",
                           [](MenuCanvas& m, Canvas* c) { m._continuePlayerContainer._canvas = c; })
        .Reference<GraphicRaycaster>(
            "_continuePlayerContainer._raycaster",
            [](MenuCanvas& m, GraphicRaycaster* r) { m._continuePlayerContainer._raycaster = r; })
        .Reference("startButton", &MenuCanvas::startButton)
        .Reference("restartButton", &MenuCanvas::restartButton)
        .Reference("continueButton", &MenuCanvas::continueButton)
        .Reference("settingsButton", &MenuCanvas::settingsButton)
        .Reference("startButtonText", &MenuCanvas::startButtonText)
        .Reference("continueButtonText", &MenuCanvas::continueButtonText)
        .Reference("endlessButton", &MenuCanvas::endlessButton)
        .Reference("endlessButtonText", &MenuCanvas::endlessButtonText);
}

void MenuCanvas::Awake() {
    Connect(startButton, StartClick, _startClick);
    Connect(restartButton, RestartClick, _restartClick);
    Connect(continueButton, ContinueClick, _continueClick);
    Connect(settingsButton, SettingsClick, _settingsClick);
    Connect(endlessButton, EndlessClick, _endlessClick);
}

// Both groups are switched on every call, so one is on and the other off whatever the layout or an
// earlier call left. The canvas and raycaster references of both groups must be set.
void MenuCanvas::ShowStartContainer() {
    _startPlayerContainer.Enable();
    _continuePlayerContainer.Disable();
}

void MenuCanvas::ShowContinueContainer() {
    _startPlayerContainer.Disable();
    _continuePlayerContainer.Enable();
}

void MenuCanvas::SetStartButtonText(std::string text) {
    startButtonText->SetText(std::move(text));
}

void MenuCanvas::SetContinueButtonText(std::string text) {
    continueButtonText->SetText(std::move(text));
}

}  // namespace quendle::menu

namespace quendle::menu {

void MenuCanvas::SetEndlessButtonText(std::string text) {
    if (endlessButtonText) {
        endlessButtonText->SetText(std::move(text));
    }
}

}  // namespace quendle::menu

/*
 * Drives buttons, toggles and keyboard focus through the test scene's event system, the way real
 * pointer and key input would arrive. Pointer tests pair a down with an up at design coordinates,
 * or use Tap for both, and then compare a click counter or the control's state. Order matters in
 * these sequences, because a press is remembered until its release and the result depends on where
 * both happened. The keyboard test uses a small receiver of its own to show which keys are
 * consumed and which are passed on.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiTestScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/IKeyboardReceiver.h"
#include "engine/ui/InputBlocker.h"
#include "engine/ui/Toggle.h"

namespace quendle::engine::ui {
namespace {

using geometry::Vector2;
using testing::UiTestScene;

// Holds a scene with one button covering x 100 to 500 and y 100 to 220; the tests choose points
// inside or outside that box. The click handler captures the fixture and adds to its counter.
class ButtonTest : public ::testing::Test {
protected:
    UiTestScene ui;
    Button* button = nullptr;
    int clicks = 0;

    void SetUp() override {
        button = &gallery::MakeButton(*ui.canvas, "Button", {100, 100, 400, 120}, "OK",
                                      gallery::ButtonStyle::Primary);
        button->OnClick += [this] { ++clicks; };
    }
};

TEST_F(ButtonTest, ClicksOnAReleaseInsideOnly) {
    struct Case {
        const char* what;
        Vector2 down, up;
        int clicks;
    };
    const Case cases[] = {
        {"press and release inside", {150, 150}, {450, 200}, 1},
        {"release outside", {150, 150}, {700, 150}, 0},
        {"press outside, release inside", {700, 150}, {150, 150}, 0},
        {"on the caption, which is not a target itself", {300, 160}, {300, 160}, 1},
    };
    for (const Case& c : cases) {
        // All cases press the same button, so the counter starts again from zero for each one.
        clicks = 0;
        ui.events.PointerDown(-1, c.down);
        ui.events.PointerUp(-1, c.up);
        EXPECT_EQ(clicks, c.clicks) << c.what;
    }
}

TEST_F(ButtonTest, ShowsItsPressedLookWhileThePointerIsDownAndOverIt) {
    Image* background = button->GetNode().GetComponent<Image>();
    ui.events.PointerDown(-1, {150, 150});
    EXPECT_TRUE(button->IsPressed());
    EXPECT_NE(background->GetTint(), render::Color::White());
    ui.events.PointerMove(-1, {900, 150});
    EXPECT_FALSE(button->IsPressed()) << "moved off";
    // The press outlives leaving the button: coming back with the pointer still down restores the
    // pressed look, and the release that follows counts as a click.
    ui.events.PointerMove(-1, {200, 150});
    EXPECT_TRUE(button->IsPressed()) << "back on";
    ui.events.PointerUp(-1, {200, 150});
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(background->GetTint(), render::Color::White());
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, TheScaleTransitionShrinksTheButtonWhilePressed) {
    button->SetTransition(Selectable::Transition::Scale);
    button->SetPressedScale(0.9F);
    ui.events.PointerDown(-1, {150, 150});
    EXPECT_FLOAT_EQ(button->GetNode().Transform().Scale().x, 0.9F);
    ui.events.PointerUp(-1, {150, 150});
    EXPECT_FLOAT_EQ(button->GetNode().Transform().Scale().x, 1.0F);
}

TEST_F(ButtonTest, NeitherItsOwnFlagNorAnEnclosingGroupMayForbidInteraction) {
    button->SetInteractable(false);
    ui.Tap({150, 150});
    EXPECT_EQ(clicks, 0);
    button->SetInteractable(true);
    // The button's own flag is on again here, so what blocks the next tap is the group on the
    // canvas above it.
    auto& group = ui.canvas->AddComponent<CanvasGroup>();
    group.SetInteractable(false);
    EXPECT_FALSE(button->IsInteractable());
    ui.Tap({150, 150});
    EXPECT_EQ(clicks, 0);
    group.SetInteractable(true);
    ui.Tap({150, 150});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, AnInputBlockerOverTheButtonCatchesTheTap) {
    // Added after the button that SetUp made, the blocker is the later sibling and therefore lies
    // on top of it.
    scene::Node& blocker = gallery::Stretch(*ui.canvas, "Blocker");
    blocker.AddComponent<InputBlocker>();
    ui.Tap({150, 150});
    EXPECT_EQ(clicks, 0);
    blocker.SetActive(false);
    ui.Tap({150, 150});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, WithMultiTouchOffASecondFingerIsIgnored) {
    ui.events.PointerDown(1, {150, 150});
    ui.events.PointerDown(2, {160, 150});
    ui.events.PointerUp(2, {160, 150});
    EXPECT_EQ(clicks, 0);
    // The ignored second finger must not disturb the first one's press, which still ends in a
    // click.
    ui.events.PointerUp(1, {150, 150});
    EXPECT_EQ(clicks, 1);

    ui.events.SetMultiTouchEnabled(true);
    ui.events.PointerDown(1, {150, 150});
    ui.events.PointerDown(2, {160, 150});
    ui.events.PointerUp(2, {160, 150});
    ui.events.PointerUp(1, {150, 150});
    // One click from the first part plus one for each of the two fingers makes three.
    EXPECT_EQ(clicks, 3);
}

TEST(ToggleTest, AClickFlipsTheValueAndReportsIt) {
    UiTestScene ui;
    Toggle& toggle = gallery::MakeSwitch(*ui.canvas, "Switch", {100, 100}, false);
    std::vector<bool> changes;
    toggle.OnValueChanged += [&](bool on) { changes.push_back(on); };
    scene::Node& knob = *toggle.GetNode().Find("Knob");
    // Kept by value, so it still holds the off position after the knob has moved.
    const Vector2 offPosition = knob.Transform().AnchoredPosition();

    ui.Tap({130, 130});
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_NE(knob.Transform().AnchoredPosition(), offPosition);
    ui.Tap({130, 130});
    // Turns the toggle on silently, so the next call finds the value unchanged. Only the two taps
    // are recorded: on, then off.
    toggle.SetIsOnWithoutNotify(true);
    toggle.SetIsOn(true);  // unchanged: no notification
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    // The last change to on sent no notification, yet the graphic must show the on colour.
    EXPECT_EQ(toggle.TargetGraphic()->GetColor(), gallery::Palette::Accent());
}

// Records the keys it is given and reports only the 5 as handled. Returning false lets a key go on
// to the general listeners.
class Receiver : public scene::Component, public IKeyboardReceiver {
public:
    std::vector<SDL_Keycode> keys;
    bool OnKeyDown(const KeyEvent& key) override {
        keys.push_back(key.key);
        return key.key == SDLK_5;  // takes only the 5
    }
};

TEST(KeyboardTest, TheFocusedReceiverSeesKeysFirstAndTheRestGoToTheListeners) {
    UiTestScene ui;
    auto& receiver = ui.canvas->AddComponent<Receiver>();
    std::vector<SDL_Keycode> global;
    ui.events.OnKeyDown += [&](const KeyEvent& key) { global.push_back(key.key); };

    ui.events.KeyDown({SDLK_5});
    EXPECT_EQ(global, (std::vector<SDL_Keycode>{SDLK_5})) << "no focus yet";
    ui.events.SetFocus(&receiver);
    ui.events.KeyDown({SDLK_5});
    ui.events.KeyDown({SDLK_RETURN});
    EXPECT_EQ(receiver.keys, (std::vector<SDL_Keycode>{SDLK_5, SDLK_RETURN}));
    // The first 5 dates from before the focus was set. The second was taken by the receiver, so
    // only the return key is added.
    EXPECT_EQ(global, (std::vector<SDL_Keycode>{SDLK_5, SDLK_RETURN}));
    // Focus cannot go to just any component: the canvas is refused with an exception.
    EXPECT_THROW(ui.events.SetFocus(ui.canvas->GetComponent<Canvas>()), std::invalid_argument);
}

}  // namespace
}  // namespace quendle::engine::ui

/*
 * Builds in code the game screen that the screen tests drive. MakeGameScreen puts together the
 * texts, three boards, the keyboard, the blocker and, through MakeTutorial and MakeSettings, both
 * popups, links them to the screen's fields and hands the finished tree to the parent. It returns
 * pointers to the parts a test presses, which are good only while the screen's node lives.
 * RecordingSoundPlayer is separate: a test gives it to the screen to see which sounds are asked
 * for and when.
 */
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core_game/screen/CoreGameScreen.h"
#include "core_game/screen/KeyboardButton.h"
#include "core_game/screen/KeyboardPanel.h"
#include "core_game/screen/SettingsPopup.h"
#include "core_game/screen/WinGameScreen.h"
#include "core_game/sound/ISoundPlayer.h"
#include "core_game/tutorial/TutorialPoint.h"
#include "core_game/tutorial/TutorialPopup.h"
#include "core_game/tutorial/TutorialScroller.h"
#include "engine/ui/InputBlocker.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "support/BoardTestScene.h"

namespace quendle::core_game::screen::testing {

using board::testing::FrameDriver;
namespace gallery = engine::ui::gallery;

// Plays nothing; it keeps the requests in order with the simulated time, so a test can check both
// the sequence and the delay of a sound.
class RecordingSoundPlayer final : public sound::ISoundPlayer {
public:
    // Keeps only a pointer, so the driver must outlive the player.
    explicit RecordingSoundPlayer(const FrameDriver& driver) : _driver(&driver) {}
    bool Play(sound::GameSound sound) override {
        played.emplace_back(sound, _driver->time);
        return true;
    }
    // Tests clear this between steps to count only the sounds of the next action.
    std::vector<std::pair<sound::GameSound, double>> played;

private:
    const FrameDriver* _driver;
};

inline engine::ui::Button& MakeButton(engine::scene::Node& parent, const std::string& name,
                                      const engine::geometry::Rect& rect) {
    return gallery::MakeButton(parent, name, rect, name, gallery::ButtonStyle::Primary);
}

/// A tutorial popup of six dots and one scroller per size, each slide 800 units wide.
inline tutorial::TutorialPopup& MakeTutorial(engine::scene::Node& parent) {
    using namespace engine;
    scene::Node& node = gallery::Stretch(parent, "TutorialPopup");
    auto& popup = node.AddComponent<tutorial::TutorialPopup>();
    scene::Node& description = gallery::Box(node, "Description", {0, 1200, 1080, 200});
    popup.description = &gallery::AddLabel(description, "", 40, render::FontWeight::Regular,
                                           render::Color::Black());
    // Six dots match the longest tutorial, the 4x4 one with six slides. They stand 40 apart, from
    // x = 400 to x = 600.
    for (int i = 0; i < 6; ++i) {
        scene::Node& dot = gallery::Box(node, "Dot" + std::to_string(i),
                                        {400.0f + 40.0f * static_cast<float>(i), 1450, 24, 24});
        auto& point = dot.AddComponent<tutorial::TutorialPoint>();
        point.image = &gallery::AddImage(dot, render::Color::White(), 12);
        popup.points.emplace_back(&point);
    }
    // Pairs of board size and number of slides.
    const std::pair<int, int> sizes[] = {{3, 2}, {4, 6}, {5, 1}};
    for (const auto& [size, slides] : sizes) {
        scene::Node& content =
            gallery::Box(node, "Content" + std::to_string(size), {140, 300, 800, 800});
        gallery::AddImage(content, render::Color::White());
        content.AddComponent<ui::RectMask>();
        auto& scrollRect = content.AddComponent<ui::ScrollRect>();
        // The slides share one wide node, 6 * 800 = 4800 units for 4x4, behind a mask 800 wide, so
        // that one slide shows at a time.
        scene::Node& slidesNode =
            gallery::Box(content, "Slides", {0, 0, 800.0f * static_cast<float>(slides), 800});
        scrollRect.SetContent(&slidesNode);
        auto& scroller = content.AddComponent<tutorial::TutorialScroller>();
        scroller.scrollRect = &scrollRect;
        // A child of the popup and not of the content, so it spans the whole popup and is outside
        // the content's mask.
        scene::Node& blockerNode = gallery::Stretch(node, "ScrollBlocker" + std::to_string(size));
        auto& blockerGraphic = blockerNode.AddComponent<ui::InputBlocker>();
        scroller.scrollBlocker = &blockerGraphic;
        switch (size) {
            case 3:
                popup.content3x3 = &content, popup.scroller3x3 = &scroller;
                break;
            case 4:
                popup.content4x4 = &content, popup.scroller4x4 = &scroller;
                break;
            // Takes size 5, the only one left in the list. Another size would need its own case,
            // or it would overwrite the 5x5 fields.
            default:
                popup.content5x5 = &content, popup.scroller5x5 = &scroller;
                break;
        }
    }
    // Belongs to the popup itself, so one button serves all three contents.
    popup.closeButtons.emplace_back(&MakeButton(node, "Close", {900, 100, 120, 120}));
    // Starts hidden, because an open popup holds back the board keys; ShowTutorial brings it up.
    node.SetActive(false);
    return popup;
}

// Stretches five pages over the same area and hides none of them here: the popup itself has to
// bring up the main page when it opens.
inline SettingsPopup& MakeSettings(engine::scene::Node& parent) {
    using namespace engine;
    scene::Node& node = gallery::Stretch(parent, "SettingsPopup");
    auto& popup = node.AddComponent<SettingsPopup>();
    // The return type is written out because a deduced one would drop the reference and ask for a
    // copy of the node.
    auto page = [&](const char* name) -> scene::Node& { return gallery::Stretch(node, name); };
    popup.main = &page("Main");
    popup.about = &page("About");
    popup.privacySettings = &page("PrivacySettings");
    popup.adsPreferences = &page("AdsPreferences");
    popup.deleteMyData = &page("DeleteMyData");
    popup.labelAdsAndroid = &gallery::Stretch(*popup.adsPreferences, "LabelAdsAndroid");
    popup.labelAdsIos = &gallery::Stretch(*popup.adsPreferences, "LabelAdsIos");
    popup.adsOn = &gallery::Stretch(*popup.adsPreferences, "AdsOn");
    popup.adsOff = &gallery::Stretch(*popup.adsPreferences, "AdsOff");
    // Sits on the popup and not on a page, so it stays within reach whichever page is showing.
    popup.closeSettingsButtons.emplace_back(&MakeButton(node, "Close", {900, 100, 120, 120}));
    // From here on the parent of a button decides on which page it can be tapped, since it is
    // hidden along with that page. Buttons on different pages may therefore share a name or a
    // place, as the Back buttons do.
    popup.aboutButton = &MakeButton(*popup.main, "About", {100, 400, 800, 120});
    popup.gotoMainButton = &MakeButton(*popup.about, "Back", {100, 100, 120, 120});
    popup.privacySettingsButton = &MakeButton(*popup.about, "Privacy", {100, 400, 800, 120});
    popup.privacyPolicyButton = &MakeButton(*popup.about, "PrivacyPolicy", {100, 600, 800, 120});
    popup.termsOfServiceButton = &MakeButton(*popup.about, "Terms", {100, 800, 800, 120});
    popup.gotoAboutButton = &MakeButton(*popup.privacySettings, "Back", {100, 100, 120, 120});
    popup.adsPreferencesButton = &MakeButton(*popup.privacySettings, "Ads", {100, 400, 800, 120});
    popup.deleteMyDataButton = &MakeButton(*popup.privacySettings, "Delete", {100, 600, 800, 120});
    popup.gotoPrivacySettingsFromAdsPreferencesButton =
        &MakeButton(*popup.adsPreferences, "Back", {100, 100, 120, 120});
    popup.gotoPrivacySettingsFromDeleteMyDataButton =
        &MakeButton(*popup.deleteMyData, "Back", {100, 100, 120, 120});
    // A tap here ends up as the screen's OnRequestDeleteData event and leaves the popup open.
    popup.processDeleteDataButton =
        &MakeButton(*popup.deleteMyData, "Confirm", {100, 600, 800, 120});
    node.SetActive(false);
    return popup;
}

/// A game screen as its layout builds it: the boards with a diagonal check wave, keys 0..9,
/// Clear and OK, the blocker and both popups. The screen wakes when the tree is attached.
struct GameScreenParts {
    // These pointers own nothing and go stale with the screen's node, so a test that replaces the
    // screen has to take a new set.
    CoreGameScreen* screen = nullptr;
    std::vector<KeyboardButton*> digits;  // index = digit
    KeyboardButton* clear = nullptr;
    KeyboardButton* ok = nullptr;
};

// The priority is row plus column, so cells on one rising diagonal light up together. Size 3 gives
// 0, 1, 2, 1, 2, 3, 2, 3, 4. The highest is 2 * (size - 1), thus 4, 6 or 8, and the tests work out
// from it how long to wait for a check.
inline std::vector<int> DiagonalWave(int size) {
    std::vector<int> priorities;
    for (int i = 0; i < size * size; ++i) {
        priorities.push_back(i / size + i % size);
    }
    return priorities;
}

inline GameScreenParts MakeGameScreen(engine::scene::Node& parent) {
    using namespace engine;
    GameScreenParts parts;
    // Built detached and attached at the end, as a layout is: components wake with their
    // fields set.
    auto tree = std::make_unique<scene::Node>("CoreGameScreen");
    tree->Transform().SetStretch();
    scene::Node& node = *tree;
    auto& screen = node.AddComponent<CoreGameScreen>();
    parts.screen = &screen;
    screen.titleText = &gallery::AddLabel(gallery::Box(node, "Title", {0, 50, 1080, 100}), "", 60,
                                          render::FontWeight::Bold, render::Color::Black());
    screen.reminderText =
        &gallery::AddLabel(gallery::Box(node, "Reminder", {0, 150, 1080, 60}), "", 40,
                           render::FontWeight::Regular, render::Color::Black());
    screen.infoButton = &MakeButton(node, "Info", {40, 40, 100, 100});
    screen.settingsButton = &MakeButton(node, "Settings", {940, 40, 100, 100});
    scene::Node& boards = gallery::Box(node, "Boards", {100, 250, 800, 800});
    // All three boards are made in the same area, as the size is known only when Init reads the
    // level and activates the one that fits.
    screen.grid3x3 = &board::testing::MakeGrid(boards, 3, DiagonalWave(3));
    screen.grid4x4 = &board::testing::MakeGrid(boards, 4, DiagonalWave(4));
    screen.grid5x5 = &board::testing::MakeGrid(boards, 5, DiagonalWave(5));
    scene::Node& keyboardNode = gallery::Box(node, "Keyboard", {0, 1300, 1080, 400});
    auto& keyboard = keyboardNode.AddComponent<KeyboardPanel>();
    screen.keyboardPanel = &keyboard;
    // Places keys in rows of six, 178 apart across and 180 down. Slot 9 is column 3 of row 1, so x
    // = 10 + 3 * 178 = 544 and y = 180; the last column ends at 1060, inside the 1080 wide
    // keyboard. Each key is also listed in the panel.
    auto key = [&](const std::string& name, KeyboardButtonType type, int digit, int slot) {
        auto& button = MakeButton(keyboardNode, name,
                                  {10.0f + 178.0f * static_cast<float>(slot % 6),
                                   static_cast<float>(slot / 6) * 180.0f, 160, 160});
        auto& component = button.GetNode().AddComponent<KeyboardButton>();
        component.button = &button;
        component.type = type;
        component.DigitValue = digit;
        keyboard.buttons.emplace_back(&component);
        return &component;
    };
    // Digits 1 to 9 take slots 0 to 8 and 0 takes slot 9, but the loop runs from 0 so that the
    // index in the list equals the digit.
    for (int digit = 0; digit <= 9; ++digit) {
        parts.digits.push_back(key("Key" + std::to_string(digit), KeyboardButtonType::Digit, digit,
                                   digit == 0 ? 9 : digit - 1));
    }
    // Clear and OK take the last two places of the second row, right after the 0.
    parts.clear = key("Clear", KeyboardButtonType::Clear, 0, 10);
    parts.ok = key("OK", KeyboardButtonType::OK, 0, 11);
    // Added after the boards and the keyboard and spanning the screen, so that it takes the taps
    // meant for them while it is active. The popups come after it.
    scene::Node& blocker = gallery::Stretch(node, "Blocker");
    blocker.AddComponent<ui::InputBlocker>();
    screen.blocker = &blocker;
    screen.tutorialPopup = &MakeTutorial(node);
    screen.settingsPopup = &MakeSettings(node);
    // Ownership passes to the parent, but the nodes stay where they are in memory, so the pointers
    // gathered above remain valid.
    parent.AddChild(std::move(tree));
    return parts;
}

}  // namespace quendle::core_game::screen::testing

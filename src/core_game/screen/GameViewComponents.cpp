/*
 * Fills the component registry with one table per component type, tying the names a layout file
 * uses to C++ types and their public members. Each Register call names a type, and the chained
 * calls each bind one property name to a member pointer: Field for plain values such as numbers
 * and colors, Reference for a single Ref, References for a vector of them. A single lookup at the
 * top guards the whole function, so the set is registered in one go or left alone. The property
 * strings are independent of the member names, so renaming a member does not rename what layouts
 * must write.
 */
#include "core_game/screen/GameViewComponents.h"

#include "core_game/board/Cell.h"
#include "core_game/board/Grid.h"
#include "core_game/board/LineSumGauge.h"
#include "core_game/board/LineSumGauges.h"
#include "core_game/line_sums/LineSumsSettingItem.h"
#include "core_game/screen/CheatCompleteNumbersButton.h"
#include "core_game/screen/CoreGameScreen.h"
#include "core_game/screen/DynamicPanel.h"
#include "core_game/screen/HintBar.h"
#include "core_game/screen/KeyboardButton.h"
#include "core_game/screen/KeyboardPanel.h"
#include "core_game/screen/RaysPicture.h"
#include "core_game/screen/SettingsPopup.h"
#include "core_game/screen/WinGameScreen.h"
#include "core_game/tutorial/TutorialPoint.h"
#include "core_game/tutorial/TutorialPopup.h"
#include "core_game/tutorial/TutorialScroller.h"
#include "core_game/tutorial/TutorialSlidePicture.h"
#include "engine/layout/JsonValue.h"

namespace quendle::core_game::screen {

// Works only on the registry passed in and keeps no state of its own, so separate registries can
// each be filled by their own call.
void RegisterGameViewComponents(engine::layout::ComponentRegistry& registry) {
    using board::Cell;
    using board::Grid;
    using engine::scene::Node;
    using engine::ui::Button;
    using engine::ui::CanvasGroup;
    using engine::ui::Label;
    using namespace tutorial;

    // Register returns an existing table as it is; filling it again would declare every
    // property twice.
    if (registry.Find("CoreGameScreen") != nullptr) {
        // One name stands for the whole set. All the types below are registered in the same call,
        // so finding this one means an earlier call has already added the others. A component
        // added to this function is covered by the same check.
        return;
    }

    // These four board types declare no properties here, so their registration only makes the type
    // names known.
    registry.Register<Cell>("Cell");
    registry.Register<Grid>("Grid");
    registry.Register<board::LineSumGauge>("LineSumGauge");
    registry.Register<board::LineSumGauges>("LineSumGauges");

    // This is the one table here in which a property name differs from its member: "keyType" fills
    // `type`. The tap target is a Ref to another component, hence Reference rather than Field.
    registry.Register<KeyboardButton>("KeyboardButton")
        .Field("keyType", &KeyboardButton::type)
        .Field("DigitValue", &KeyboardButton::DigitValue)
        .Reference("button", &KeyboardButton::button);
    // The keys are a vector of Refs, so they go through References and a layout can list as many
    // as its keyboard has.
    registry.Register<KeyboardPanel>("KeyboardPanel")
        .References("buttons", &KeyboardPanel::buttons);
    // Registered by name alone, with no properties declared here.
    registry.Register<CheatCompleteNumbersButton>("CheatCompleteNumbersButton");
    // HintBar checks each label and the message panel before using it, so a layout may leave those
    // out. The panel is bound as a plain Node because the bar only switches it on and off, while
    // the sentence itself goes to the `message` label.
    registry.Register<HintBar>("HintBar")
        .Reference("undoButton", &HintBar::undoButton)
        .Reference("hintButton", &HintBar::hintButton)
        .Reference("redoButton", &HintBar::redoButton)
        .Reference("undoCaption", &HintBar::undoCaption)
        .Reference("hintCaption", &HintBar::hintCaption)
        .Reference("redoCaption", &HintBar::redoCaption)
        .Reference("messagePanel", &HintBar::messagePanel)
        .Reference("message", &HintBar::message);

    // SettingsPopup holds a Ref to each of these two row types, in `themeItem` and `lineSumsItem`.
    registry.Register<settings::theme::ThemeSettingItem>("ThemeSettingItem");
    registry.Register<line_sums::LineSumsSettingItem>("LineSumsSettingItem");
    // The first five entries are the pages, followed by the ads labels and indicators, the two
    // setting rows and the buttons. SettingsPopup::Awake attaches handlers to the buttons bound
    // here, so a new button needs an entry here as well as one in the handler table there.
    registry.Register<SettingsPopup>("SettingsPopup")
        .Reference("main", &SettingsPopup::main)
        .Reference("about", &SettingsPopup::about)
        .Reference("privacySettings", &SettingsPopup::privacySettings)
        .Reference("adsPreferences", &SettingsPopup::adsPreferences)
        .Reference("deleteMyData", &SettingsPopup::deleteMyData)
        .Reference("labelAdsAndroid", &SettingsPopup::labelAdsAndroid)
        .Reference("labelAdsIos", &SettingsPopup::labelAdsIos)
        .Reference("adsOn", &SettingsPopup::adsOn)
        .Reference("adsOff", &SettingsPopup::adsOff)
        .Reference("themeItem", &SettingsPopup::themeItem)
        .Reference("lineSumsItem", &SettingsPopup::lineSumsItem)
        .References("closeSettingsButtons", &SettingsPopup::closeSettingsButtons)
        .Reference("aboutButton", &SettingsPopup::aboutButton)
        .Reference("gotoMainButton", &SettingsPopup::gotoMainButton)
        .Reference("privacySettingsButton", &SettingsPopup::privacySettingsButton)
        .Reference("privacyPolicyButton", &SettingsPopup::privacyPolicyButton)
        .Reference("termsOfServiceButton", &SettingsPopup::termsOfServiceButton)
        .Reference("gotoAboutButton", &SettingsPopup::gotoAboutButton)
        .Reference("adsPreferencesButton", &SettingsPopup::adsPreferencesButton)
        .Reference("deleteMyDataButton", &SettingsPopup::deleteMyDataButton)
        .Reference("gotoPrivacySettingsFromAdsPreferencesButton",
                   &SettingsPopup::gotoPrivacySettingsFromAdsPreferencesButton)
        .Reference("gotoPrivacySettingsFromDeleteMyDataButton",
                   &SettingsPopup::gotoPrivacySettingsFromDeleteMyDataButton)
        .Reference("processDeleteDataButton", &SettingsPopup::processDeleteDataButton);

    // The two colors are values stored in the component itself, while the image is a component
    // elsewhere in the layout.
    registry.Register<TutorialPoint>("TutorialPoint")
        .Reference("image", &TutorialPoint::image)
        .Field("activeColor", &TutorialPoint::activeColor)
        .Field("inactiveColor", &TutorialPoint::inactiveColor);
    // Both properties point at other parts of the layout; no plain values are bound for the
    // scroller.
    registry.Register<TutorialScroller>("TutorialScroller")
        .Reference("scrollRect", &TutorialScroller::scrollRect)
        .Reference("scrollBlocker", &TutorialScroller::scrollBlocker);
    // Everything here is a plain value and nothing is a reference, so a slide picture is described
    // entirely by its own properties.
    registry.Register<TutorialSlidePicture>("TutorialSlidePicture")
        .Field("size", &TutorialSlidePicture::size)
        .Field("slide", &TutorialSlidePicture::slide)
        .Field("captionHeight", &TutorialSlidePicture::captionHeight)
        .Field("plainTileColor", &TutorialSlidePicture::plainTileColor)
        .Field("plainTextColor", &TutorialSlidePicture::plainTextColor)
        .Field("highlightTileColor", &TutorialSlidePicture::highlightTileColor)
        .Field("oddTileColor", &TutorialSlidePicture::oddTileColor)
        .Field("evenTileColor", &TutorialSlidePicture::evenTileColor)
        .Field("markedTextColor", &TutorialSlidePicture::markedTextColor)
        .Field("captionColor", &TutorialSlidePicture::captionColor)
        .Field("tileOutlineColor", &TutorialSlidePicture::tileOutlineColor)
        .Field("tileOutlineWidth", &TutorialSlidePicture::tileOutlineWidth);
    // Content and scroller come in three pairs, for 3x3, 4x4 and 5x5. Supporting another size
    // takes a new member and a new entry for both halves of the pair.
    registry.Register<TutorialPopup>("TutorialPopup")
        .Reference("description", &TutorialPopup::description)
        .References("points", &TutorialPopup::points)
        .Reference("content3x3", &TutorialPopup::content3x3)
        .Reference("content4x4", &TutorialPopup::content4x4)
        .Reference("content5x5", &TutorialPopup::content5x5)
        .Reference("scroller3x3", &TutorialPopup::scroller3x3)
        .Reference("scroller4x4", &TutorialPopup::scroller4x4)
        .Reference("scroller5x5", &TutorialPopup::scroller5x5)
        .References("closeButtons", &TutorialPopup::closeButtons);

    // The guard at the top looks for exactly this name, so the two strings must change together.
    // If they differed, the guard would no longer recognise a filled registry and a second call
    // would declare every property again.
    registry.Register<CoreGameScreen>("CoreGameScreen")
        .Reference("titleText", &CoreGameScreen::titleText)
        .Reference("reminderText", &CoreGameScreen::reminderText)
        .Reference("infoButton", &CoreGameScreen::infoButton)
        .Reference("settingsButton", &CoreGameScreen::settingsButton)
        .Reference("grid3x3", &CoreGameScreen::grid3x3)
        .Reference("grid4x4", &CoreGameScreen::grid4x4)
        .Reference("grid5x5", &CoreGameScreen::grid5x5)
        .Reference("keyboardPanel", &CoreGameScreen::keyboardPanel)
        .Reference("blocker", &CoreGameScreen::blocker)
        .Reference("tutorialPopup", &CoreGameScreen::tutorialPopup)
        .Reference("settingsPopup", &CoreGameScreen::settingsPopup)
        .Reference("cheatButton", &CoreGameScreen::cheatButton)
        .Reference("hintBar", &CoreGameScreen::hintBar)
        .Reference("lineSumGauges", &CoreGameScreen::lineSumGauges);

    // The grid names repeat those of CoreGameScreen without a clash, because each type has a table
    // of its own and these entries bind members of WinGameScreen.
    registry.Register<WinGameScreen>("WinGameScreen")
        .Reference("grid3x3", &WinGameScreen::grid3x3)
        .Reference("grid4x4", &WinGameScreen::grid4x4)
        .Reference("grid5x5", &WinGameScreen::grid5x5)
        .Reference("nextLevelButton", &WinGameScreen::nextLevelButton)
        .Reference("labelNextLevelButton", &WinGameScreen::labelNextLevelButton)
        .Reference("rectTransformRays", &WinGameScreen::rectTransformRays)
        .Reference("mainMenuButton", &WinGameScreen::mainMenuButton)
        .Reference("endlessButton", &WinGameScreen::endlessButton)
        .Reference("labelEndlessButton", &WinGameScreen::labelEndlessButton);
    // RaysPicture reads these values when it wakes and again on a theme change. A `rayCount` or
    // `resolution` of zero or less makes it set no pattern.
    registry.Register<RaysPicture>("RaysPicture")
        .Field("rayCount", &RaysPicture::rayCount)
        .Field("color", &RaysPicture::color)
        .Field("resolution", &RaysPicture::resolution);
    // The layers are a list of CanvasGroup references, so one panel can drive several layers.
    registry.Register<DynamicPanel>("DynamicPanel")
        .References("dynamicPanels", &DynamicPanel::dynamicPanels);
}

}  // namespace quendle::core_game::screen

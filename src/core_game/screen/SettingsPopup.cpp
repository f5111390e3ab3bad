/*
 * Runs the settings popup as a set of page nodes of which Init shows the first and Switch swaps
 * one for another. Awake connects the buttons to the handlers, which change page, open a link or
 * raise an event for the owner to act on. Init has to run before the page buttons are used, since
 * each handler assumes which page is showing.
 */
#include "core_game/screen/SettingsPopup.h"

#include <utility>

#include "engine/scene/SetActiveIfAlive.h"

namespace quendle::core_game::screen {

using engine::scene::SetActiveIfAlive;

SettingsPopup::SettingsPopup() {
    // The empty handlers give both events a subscriber from the start, before an owner adds its
    // own.
    CloseSettings.Subscribe([] {});
    DeleteData.Subscribe([] {});
}

void SettingsPopup::Awake() {
    // The table holds the addresses of the Ref members, so it reads what the layout has set by the
    // time the popup wakes.
    const std::pair<engine::scene::Ref<engine::ui::Button>*, void (SettingsPopup::*)()> bindings[] =
        {
            {&aboutButton, &SettingsPopup::OnAbout},
            {&gotoMainButton, &SettingsPopup::OnGotoMain},
            {&privacySettingsButton, &SettingsPopup::OnPrivacySettings},
            {&privacyPolicyButton, &SettingsPopup::OnPrivacyPolicy},
            {&termsOfServiceButton, &SettingsPopup::OnTermsOfService},
            {&gotoAboutButton, &SettingsPopup::OnGotoAbout},
            {&adsPreferencesButton, &SettingsPopup::OnAdsPreferences},
            {&deleteMyDataButton, &SettingsPopup::OnDeleteMyData},
            {&gotoPrivacySettingsFromAdsPreferencesButton,
             &SettingsPopup::OnGotoPrivacySettingsFromAdsPreferences},
            {&gotoPrivacySettingsFromDeleteMyDataButton,
             &SettingsPopup::OnGotoPrivacySettingsFromDeleteMyData},
            {&processDeleteDataButton, &SettingsPopup::OnProcessDeleteData},
        };
    for (const auto& button : closeSettingsButtons) {
        if (button) {
            // The handler captures `this`, so its subscription is kept in `_buttons`, a member
            // that ends with the popup.
            _buttons.push_back(button->OnClick.SubscribeScoped([this] { OnCloseSettings(); }));
        }
    }
    for (const auto& [button, handler] : bindings) {
        if (*button) {
            _buttons.push_back((*button)->OnClick.SubscribeScoped(
                [this, handler = handler] { (this->*handler)(); }));
        }
    }
}

void SettingsPopup::SetLinks(LegalLinks links, UrlOpener openUrl) {
    // The addresses are read at the moment of a tap, so this may be called after Awake, and a
    // later call replaces both values.
    _links = std::move(links);
    _openUrl = std::move(openUrl);
}

void SettingsPopup::Init(bool enabledPersonalizedAds) {
    // Hides every page but the first, whichever was open before, so reopening the popup does not
    // resume on a subpage.
    SetActiveIfAlive(main, true);
    SetActiveIfAlive(about, false);
    SetActiveIfAlive(privacySettings, false);
    SetActiveIfAlive(adsPreferences, false);
    SetActiveIfAlive(deleteMyData, false);
    // The Android explanation is the one shown on every platform.
    SetActiveIfAlive(labelAdsAndroid, true);
    SetActiveIfAlive(labelAdsIos, false);
    SetActiveIfAlive(adsOn, enabledPersonalizedAds);
    SetActiveIfAlive(adsOff, !enabledPersonalizedAds);
}

void SettingsPopup::Switch(const engine::scene::Ref<engine::scene::Node>& from,
                           const engine::scene::Ref<engine::scene::Node>& to) {
    // Only these two nodes are touched. If `from` were not the visible page, two pages would end
    // up showing.
    SetActiveIfAlive(from, false);
    SetActiveIfAlive(to, true);
}

void SettingsPopup::OnCloseSettings() {
    CloseSettings.Raise();
}
void SettingsPopup::OnAbout() {
    Switch(main, about);
}
void SettingsPopup::OnGotoMain() {
    Switch(about, main);
}
void SettingsPopup::OnPrivacySettings() {
    Switch(about, privacySettings);
}
void SettingsPopup::OnGotoAbout() {
    Switch(privacySettings, about);
}
void SettingsPopup::OnAdsPreferences() {
    Switch(privacySettings, adsPreferences);
}
void SettingsPopup::OnGotoPrivacySettingsFromAdsPreferences() {
    Switch(adsPreferences, privacySettings);
}
void SettingsPopup::OnDeleteMyData() {
    Switch(privacySettings, deleteMyData);
}
void SettingsPopup::OnGotoPrivacySettingsFromDeleteMyData() {
    Switch(deleteMyData, privacySettings);
}
void SettingsPopup::OnPrivacyPolicy() {
    Open(_links.PrivacyPolicyUrl);
}
void SettingsPopup::OnTermsOfService() {
    Open(_links.TermsOfServiceURL);
}
void SettingsPopup::OnProcessDeleteData() {
    DeleteData.Raise();
}

void SettingsPopup::Open(const std::string& url) const {
    // Both an opener and an address are needed; an empty address, as LoadLegalLinks gives after a
    // failure, makes the tap do nothing.
    if (_openUrl && !url.empty()) {
        (void)_openUrl(url);
    }
}

}  // namespace quendle::core_game::screen

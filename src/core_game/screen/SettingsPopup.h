#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "core_game/line_sums/LineSumsSettingItem.h"
#include "core_game/screen/LegalLinks.h"
#include "engine/events/Event.h"
#include "engine/events/ScopedSubscription.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "settings/theme/ThemeSettingItem.h"

namespace quendle::core_game::screen {

/// The in-level settings popup: a first page and the about, privacy, ads-preferences and
/// delete-my-data pages, one visible at a time. Every page change, link and action is a
/// handler; each of the layout's buttons is attached to its handler when the popup wakes.
///
/// The privacy-policy and terms pages open in the browser through the URL opener given with
/// `SetLinks` (the device's); without one, those two buttons do nothing.
class SettingsPopup : public engine::scene::Component {
public:
    using UrlOpener = std::function<bool(std::string_view url)>;

    SettingsPopup();

    // Pages and indicators, set in the layout.
    engine::scene::Ref<engine::scene::Node> main;
    engine::scene::Ref<engine::scene::Node> about;
    engine::scene::Ref<engine::scene::Node> privacySettings;
    engine::scene::Ref<engine::scene::Node> adsPreferences;
    engine::scene::Ref<engine::scene::Node> deleteMyData;
    engine::scene::Ref<engine::scene::Node> labelAdsAndroid;
    engine::scene::Ref<engine::scene::Node> labelAdsIos;
    engine::scene::Ref<engine::scene::Node> adsOn;
    engine::scene::Ref<engine::scene::Node> adsOff;
    /// The theme row of the first page (optional); the level's state connects it.
    engine::scene::Ref<settings::theme::ThemeSettingItem> themeItem;
    /// Optional: the line-sums row of the main page.
    engine::scene::Ref<line_sums::LineSumsSettingItem> lineSumsItem;

    // The buttons, set in the layout; each calls the handler of its name (any of the close
    // buttons calls OnCloseSettings).
    std::vector<engine::scene::Ref<engine::ui::Button>> closeSettingsButtons;
    engine::scene::Ref<engine::ui::Button> aboutButton;
    engine::scene::Ref<engine::ui::Button> gotoMainButton;
    engine::scene::Ref<engine::ui::Button> privacySettingsButton;
    engine::scene::Ref<engine::ui::Button> privacyPolicyButton;
    engine::scene::Ref<engine::ui::Button> termsOfServiceButton;
    engine::scene::Ref<engine::ui::Button> gotoAboutButton;
    engine::scene::Ref<engine::ui::Button> adsPreferencesButton;
    engine::scene::Ref<engine::ui::Button> deleteMyDataButton;
    engine::scene::Ref<engine::ui::Button> gotoPrivacySettingsFromAdsPreferencesButton;
    engine::scene::Ref<engine::ui::Button> gotoPrivacySettingsFromDeleteMyDataButton;
    engine::scene::Ref<engine::ui::Button> processDeleteDataButton;

    engine::events::Event<> CloseSettings;
    engine::events::Event<> DeleteData;

    /// The pages' addresses and how to open one.
    void SetLinks(LegalLinks links, UrlOpener openUrl);

    /// Opens on the first page with the personalised-ads indicator of `enabledPersonalizedAds`.
    void Init(bool enabledPersonalizedAds);

    void OnCloseSettings();
    void OnAbout();
    void OnGotoMain();
    void OnPrivacySettings();
    void OnPrivacyPolicy();
    void OnTermsOfService();
    void OnGotoAbout();
    void OnAdsPreferences();
    void OnDeleteMyData();
    void OnGotoPrivacySettingsFromAdsPreferences();
    void OnGotoPrivacySettingsFromDeleteMyData();
    void OnProcessDeleteData();

protected:
    void Awake() override;

private:
    static void Switch(const engine::scene::Ref<engine::scene::Node>& from,
                       const engine::scene::Ref<engine::scene::Node>& to);
    void Open(const std::string& url) const;

    LegalLinks _links;
    UrlOpener _openUrl;
    std::vector<engine::events::ScopedSubscription> _buttons;
};

}  // namespace quendle::core_game::screen

#pragma once

#include <memory>

#include "engine/events/ScopedSubscription.h"
#include "engine/layout/ComponentType.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "settings/theme/IThemeService.h"
#include "settings/theme/ThemeTexts.h"

namespace quendle::settings::theme {

/// The theme row of a settings page (layout `ThemeSettingItem`): its caption and the name of
/// the theme in effect; a press of its button makes the next choice the player's theme
/// (Light, Dark, High contrast, then Light again), which every screen takes at once. Fields
/// are set in the layout; the page's state connects it to the service. Main thread only.
class ThemeSettingItem : public engine::scene::Component {
public:
    engine::scene::Ref<engine::ui::Button> button;
    engine::scene::Ref<engine::ui::Label> caption;
    engine::scene::Ref<engine::ui::Label> value;

    static void DescribeLayout(engine::layout::ComponentType<ThemeSettingItem>& type);

    /// Shows `texts` and the service's theme, and follows it until Disconnect (or the item's
    /// end); connecting again replaces the earlier connection.
    void Connect(std::shared_ptr<IThemeService> themes, ThemeTexts texts);
    void Disconnect();

    /// What the button does: the next choice becomes the theme.
    void SelectNext();

protected:
    void OnDestroy() override { Disconnect(); }

private:
    void Show(ThemeChoice choice);

    std::shared_ptr<IThemeService> _themes;
    ThemeTexts _texts;
    engine::events::ScopedSubscription _click;
    engine::events::ScopedSubscription _themeChanged;
};

}  // namespace quendle::settings::theme

/*
 * Keeps a settings row in step with the theme service. A press goes to the service, and the label
 * changes when the service's event comes back.
 */
#include "settings/theme/ThemeSettingItem.h"

#include <stdexcept>
#include <utility>

namespace quendle::settings::theme {

void ThemeSettingItem::DescribeLayout(engine::layout::ComponentType<ThemeSettingItem>& type) {
    type.Reference("button", &ThemeSettingItem::button)
        .Reference("caption", &ThemeSettingItem::caption)
        .Reference("value", &ThemeSettingItem::value);
}

void ThemeSettingItem::Connect(std::shared_ptr<IThemeService> themes, ThemeTexts texts) {
    if (!themes) {
        throw std::invalid_argument("ThemeSettingItem::Connect needs the theme service");
    }
    // Drops the earlier subscriptions before the service and texts they use are replaced.
    Disconnect();
    _themes = std::move(themes);
    _texts = std::move(texts);
    if (caption) {
        caption->SetText(_texts.caption);
    }
    Show(_themes->Current());
    _themeChanged =
        _themes->ThemeChanged().SubscribeScoped([this](ThemeChoice choice) { Show(choice); });
    if (button) {
        _click = button->OnClick.SubscribeScoped([this] { SelectNext(); });
    }
}

void ThemeSettingItem::Disconnect() {
    // The subscriptions end before the service reference is released, as this item may be the last
    // to hold the service.
    _click.Reset();
    _themeChanged.Reset();
    _themes.reset();
}

void ThemeSettingItem::SelectNext() {
    if (_themes) {
        // Show is not called here: if the theme cannot be applied, no event comes and the label
        // stays right.
        _themes->Set(NextThemeChoice(_themes->Current()));
    }
}

void ThemeSettingItem::Show(ThemeChoice choice) {
    if (value) {
        value->SetText(_texts.NameOf(choice));
    }
}

}  // namespace quendle::settings::theme

/*
 * Supplies the theme setting's texts, loading them one after another from the string database and
 * picking a name by choice.
 */
#include "settings/theme/ThemeTexts.h"

namespace quendle::settings::theme {

// The reference points into this object, so it must not outlive it.
const std::string& ThemeTexts::NameOf(ThemeChoice choice) const {
    switch (choice) {
        case ThemeChoice::Dark:
            return dark;
        case ThemeChoice::HighContrast:
            return highContrast;
        case ThemeChoice::Light:
            break;
    }
    return light;
}

// The coroutine keeps only a reference to `strings`, which must live until the task completes.
engine::async::Task<ThemeTexts> ThemeTexts::Load(
    common::localization::ILocalizedStringDatabase& strings,
    engine::async::CancellationToken cancellationToken) {
    ThemeTexts texts;
    texts.caption = co_await strings.GetLocalizedString("ThemeSetting", cancellationToken);
    texts.light = co_await strings.GetLocalizedString("ThemeLight", cancellationToken);
    texts.dark = co_await strings.GetLocalizedString("ThemeDark", cancellationToken);
    // Last use of the token, so it can be moved.
    texts.highContrast =
        co_await strings.GetLocalizedString("ThemeHighContrast", std::move(cancellationToken));
    co_return texts;
}

}  // namespace quendle::settings::theme

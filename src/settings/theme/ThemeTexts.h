#pragma once

#include <string>

#include "common/localization/ILocalizedStringDatabase.h"
#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "settings/theme/ThemeChoice.h"

namespace quendle::settings::theme {

/// What the theme setting shows, in the player's language: its caption and each choice's name
/// (entries `ThemeSetting`, `ThemeLight`, `ThemeDark`, `ThemeHighContrast` of the default
/// string table).
struct ThemeTexts {
    std::string caption = "Theme";
    std::string light = "Light";
    std::string dark = "Dark";
    std::string highContrast = "High contrast";

    const std::string& NameOf(ThemeChoice choice) const;

    /// The texts from `strings` (with its fallbacks).
    static engine::async::Task<ThemeTexts> Load(
        common::localization::ILocalizedStringDatabase& strings,
        engine::async::CancellationToken cancellationToken);
};

}  // namespace quendle::settings::theme

#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace quendle::settings::theme {

/// The themes a player can pick in the settings, in the order the setting cycles through them.
enum class ThemeChoice {
    Light,
    Dark,
    HighContrast,
};

inline constexpr std::array<ThemeChoice, 3> ThemeChoices{ThemeChoice::Light, ThemeChoice::Dark,
                                                         ThemeChoice::HighContrast};

/// The key of the choice's theme asset (`themes/<Key>.json`), also what the preference store
/// keeps.
constexpr std::string_view ThemeKey(ThemeChoice choice) {
    switch (choice) {
        case ThemeChoice::Dark:
            return "Dark";
        case ThemeChoice::HighContrast:
            return "HighContrast";
        case ThemeChoice::Light:
            break;
    }
    return "Light";
}

/// The choice whose theme has `key`, or nullopt.
constexpr std::optional<ThemeChoice> ThemeChoiceOfKey(std::string_view key) {
    for (const ThemeChoice choice : ThemeChoices) {
        if (ThemeKey(choice) == key) {
            return choice;
        }
    }
    return std::nullopt;
}

/// The choice after `choice`, the last one followed by the first.
constexpr ThemeChoice NextThemeChoice(ThemeChoice choice) {
    for (std::size_t i = 0; i < ThemeChoices.size(); ++i) {
        if (ThemeChoices[i] == choice) {
            return ThemeChoices[(i + 1) % ThemeChoices.size()];
        }
    }
    return ThemeChoices.front();
}

}  // namespace quendle::settings::theme

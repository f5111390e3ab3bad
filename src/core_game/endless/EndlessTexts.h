#pragma once

#include <string>

namespace quendle::core_game::endless {

/// The endless mode's localised texts carry the endless level's number in place of "{0}".
struct EndlessTexts {
    /// The text with its first "{0}" replaced by `number`; a text without one stays as it is.
    static std::string WithNumber(std::string text, int number) {
        const std::string placeholder = "{0}";
        if (const auto at = text.find(placeholder); at != std::string::npos) {
            text.replace(at, placeholder.size(), std::to_string(number));
        }
        return text;
    }
};

}  // namespace quendle::core_game::endless

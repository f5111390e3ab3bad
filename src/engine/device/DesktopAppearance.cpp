#include "engine/device/DesktopAppearance.h"

#include <cstdlib>
#include <vector>

#include "engine/device/ProgramOutput.h"
#include "engine/device/ProgramSearch.h"

namespace quendle::engine::device {

namespace {

std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view Blank = " \t\r\n";
    const std::size_t first = text.find_first_not_of(Blank);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(Blank) - first + 1);
}

}  // namespace

bool DesktopAppearance::PrefersDark(const Query& query) {
    const auto getEnvironment = [&query](const char* name) -> const char* {
        return query.getEnvironment ? query.getEnvironment(name) : std::getenv(name);
    };
    if (const std::optional<bool> gtk = DarkFromGtkTheme(getEnvironment("GTK_THEME"))) {
        return *gtk;
    }
    const std::optional<std::string> program =
        ProgramSearch::Find(query.settingsProgram, getEnvironment("PATH"));
    if (!program) {
        return false;
    }
    const std::optional<std::string> answer = ProgramOutput::Read(
        *program, {"get", "org.gnome.desktop.interface", "color-scheme"}, query.timeLimit);
    return answer && IsPreferDark(*answer);
}

std::optional<bool> DesktopAppearance::DarkFromGtkTheme(const char* gtkTheme) {
    if (gtkTheme == nullptr || *gtkTheme == '\0') {
        return std::nullopt;
    }
    return std::string_view(gtkTheme).ends_with(":dark");
}

bool DesktopAppearance::IsPreferDark(std::string_view colorSchemeAnswer) {
    return Trimmed(colorSchemeAnswer) == "'prefer-dark'";
}

}  // namespace quendle::engine::device

#include "engine/device/DesktopAppearance.h"

#include <unistd.h>

#include <cstdlib>
#include <utility>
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

std::optional<bool> DesktopAppearance::AnswerWithoutAsking(const Query& query,
                                                           std::string& program) {
    const auto getEnvironment = [&query](const char* name) -> const char* {
        return query.getEnvironment ? query.getEnvironment(name) : std::getenv(name);
    };
    if (const std::optional<bool> gtk = DarkFromGtkTheme(getEnvironment("GTK_THEME"))) {
        return *gtk;
    }
    std::optional<std::string> found =
        ProgramSearch::Find(query.settingsProgram, getEnvironment("PATH"));
    if (!found) {
        return false;
    }
    program = std::move(*found);
    return std::nullopt;
}

bool DesktopAppearance::Ask(const std::string& program, std::chrono::milliseconds timeLimit,
                            const std::vector<std::string>* environment) {
    const std::vector<std::string> arguments{"get", "org.gnome.desktop.interface", "color-scheme"};
    const std::optional<std::string> answer =
        environment != nullptr ? ProgramOutput::Read(program, arguments, timeLimit, *environment)
                               : ProgramOutput::Read(program, arguments, timeLimit);
    return answer && IsPreferDark(*answer);
}

bool DesktopAppearance::PrefersDark(const Query& query) {
    std::string program;
    if (const std::optional<bool> answer = AnswerWithoutAsking(query, program)) {
        return *answer;
    }
    return Ask(program, query.timeLimit, nullptr);
}

std::future<bool> DesktopAppearance::PrefersDarkAhead(const Query& query) {
    std::string program;
    if (const std::optional<bool> answer = AnswerWithoutAsking(query, program)) {
        std::promise<bool> decided;
        decided.set_value(*answer);
        return decided.get_future();
    }
    std::vector<std::string> environment;
    for (char** variable = environ; variable != nullptr && *variable != nullptr; ++variable) {
        environment.emplace_back(*variable);
    }
    return std::async(std::launch::async, [program = std::move(program), limit = query.timeLimit,
                                           environment = std::move(environment)] {
        return Ask(program, limit, &environment);
    });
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

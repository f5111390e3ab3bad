#pragma once

#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quendle::engine::device {

/// Whether the Linux desktop asks applications for a dark appearance.
///
/// GTK_THEME, when set, is the theme the user chose for the programs of this session and
/// decides on its own, as it does for GTK programs: dark when it names the dark variant
/// ("Adwaita:dark"). Otherwise the freedesktop colour-scheme setting decides, read with
/// `<settings program> get org.gnome.desktop.interface color-scheme`: dark when it answers
/// 'prefer-dark'. A missing or failing settings program, or one slower than the time limit,
/// means no preference (light): nothing here can stop a start.
class DesktopAppearance {
public:
    using Environment = std::function<const char*(const char*)>;

    struct Query {
        /// Reads an environment variable (null when unset).
        Environment getEnvironment;
        /// The settings program, found through PATH when it is a bare name; empty: none.
        std::string settingsProgram;
        std::chrono::milliseconds timeLimit{1000};
    };

    DesktopAppearance() = delete;

    static bool PrefersDark(const Query& query);
    /// PrefersDark begun now and taken later, for a caller with other work to do meanwhile: the
    /// environment is read and the program looked for at once, on the caller's thread; the
    /// program then runs on a thread of its own, in a copy of this process's environment taken
    /// now. The answer is PrefersDark's. Its future's destructor waits for the program (at most
    /// the time limit).
    static std::future<bool> PrefersDarkAhead(const Query& query);

    /// What a GTK_THEME value says: dark, light, or nothing (unset or empty).
    static std::optional<bool> DarkFromGtkTheme(const char* gtkTheme);
    /// Whether the settings program's answer for color-scheme is 'prefer-dark'.
    static bool IsPreferDark(std::string_view colorSchemeAnswer);

private:
    /// The answer when it needs no program (GTK_THEME decides, or there is no settings
    /// program); otherwise nullopt, with `program` set to the settings program's path.
    static std::optional<bool> AnswerWithoutAsking(const Query& query, std::string& program);
    static bool Ask(const std::string& program, std::chrono::milliseconds timeLimit,
                    const std::vector<std::string>* environment);
};

}  // namespace quendle::engine::device

#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/script/ScriptCommand.h"

namespace quendle::engine::script {

/// A scripted run: commands one per line, `#` starting a comment line. The commands:
///
///     tap PATH                         press and release at the centre of the node at PATH
///     key NAME                         a key press (SDL key names: Return, Escape, 5, A, ...)
///     type TEXT                        each character as a key press with its text input
///     wait SECONDS                     run frames until SECONDS of game time have passed
///     frames N                         run N frames
///     screenshot FILE.png              write the current frame
///     expect-text PATH "TEXT"          the label at PATH (or below it) shows TEXT
///     expect-active PATH               the node is active in the hierarchy
///     expect-inactive PATH             it is not (or does not exist)
///     wait-until-text PATH "TEXT" [T]  run frames until the label shows TEXT, at most T s
///     wait-until-active PATH [T]       ... until the node is active (default T: 10 s)
///     wait-until-inactive PATH [T]     ... until it is not
///     busy-limit SECONDS               how long (wall clock) outside work may hold game time
///                                      still before the run fails (default 75 s)
///     log TEXT                         print TEXT
///     quit                             end the run (exit code 0)
///     close                            close the window as a player does (the game goes to
///                                      the background, then quits) and end the run
///
/// Paths start at a root of the scene: "MainCanvas/Container/CoreGameScreen/Keyboard/Key5".
/// Texts may be quoted ("...", with \" and \\ inside); PATH, NAME and FILE too, for spaces.
class Script {
public:
    /// Parses `text`; `name` (the file) names it in messages. Throws ScriptError naming the
    /// line and the fault.
    static Script Parse(std::string_view text, std::string name);
    /// Reads and parses a file; ScriptError also when it cannot be read.
    static Script Load(const std::filesystem::path& file);

    const std::string& Name() const noexcept { return _name; }
    const std::vector<ScriptCommand>& Commands() const noexcept { return _commands; }

    /// Seconds a wait-until command waits when the script gives no timeout.
    static constexpr double DefaultTimeout = 10.0;
    /// Wall-clock seconds one piece of outside work may hold game time still when the script
    /// sets no busy-limit: a little longer than the longest request timeout (60 s).
    static constexpr double DefaultBusyLimit = 75.0;

private:
    std::string _name;
    std::vector<ScriptCommand> _commands;
};

}  // namespace quendle::engine::script

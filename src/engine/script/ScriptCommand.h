#pragma once

#include <cstdint>
#include <string>

namespace quendle::engine::script {

/// One line of a script, parsed.
struct ScriptCommand {
    enum class Kind {
        Tap,                ///< tap PATH
        Key,                ///< key [Ctrl+][Shift+][Alt+]NAME
        Type,               ///< type TEXT
        Wait,               ///< wait SECONDS
        Frames,             ///< frames N
        Screenshot,         ///< screenshot FILE.png
        ExpectText,         ///< expect-text PATH "TEXT"
        ExpectActive,       ///< expect-active PATH
        ExpectInactive,     ///< expect-inactive PATH
        WaitUntilText,      ///< wait-until-text PATH "TEXT" [TIMEOUT]
        WaitUntilActive,    ///< wait-until-active PATH [TIMEOUT]
        WaitUntilInactive,  ///< wait-until-inactive PATH [TIMEOUT]
        ExpectShown,        ///< expect-shown PATH
        ExpectHidden,       ///< expect-hidden PATH
        WaitUntilShown,     ///< wait-until-shown PATH [TIMEOUT]
        WaitUntilHidden,    ///< wait-until-hidden PATH [TIMEOUT]
        Log,                ///< log TEXT
        LogCpu,             ///< log-cpu TEXT
        Quit,               ///< quit
        Close,              ///< close
        BusyLimit,          ///< busy-limit SECONDS
        Hold,               ///< hold SECONDS
    };

    Kind kind = Kind::Quit;
    int line = 0;
    /// The line as written (for messages).
    std::string source;
    /// The node path, key name, text or file, by kind.
    std::string path;
    std::string text;
    /// The KMOD_* flags held with a key.
    std::uint16_t modifiers = 0;
    /// Seconds (wait, timeouts) or frames.
    double number = 0.0;
};

}  // namespace quendle::engine::script

#pragma once

#include <string>

namespace quendle::engine::script {

/// How a scripted run ended: the exit code for the process (0: every command passed) and, for a
/// failure, the message naming the script line and what was found instead.
struct ScriptResult {
    int exitCode = 0;
    std::string message;

    bool Passed() const noexcept { return exitCode == 0; }
};

}  // namespace quendle::engine::script

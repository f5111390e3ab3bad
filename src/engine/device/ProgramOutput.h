#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace quendle::engine::device {

/// What a short-lived helper program prints: `program` (a path) runs with exactly `arguments`
/// (no shell), its input and error output on /dev/null. The answer is its standard output (at
/// most `MaxBytes`), when it exits with status 0 within `timeLimit`; nullopt when it cannot be
/// started, fails, or takes longer (it is then killed, by its process id, and reaped). Safe to
/// call while other threads run.
class ProgramOutput {
public:
    static constexpr std::size_t MaxBytes = 4096;

    ProgramOutput() = delete;

    static std::optional<std::string> Read(const std::string& program,
                                           const std::vector<std::string>& arguments,
                                           std::chrono::milliseconds timeLimit);
    /// The same, the program run in `environment` (KEY=VALUE texts) instead of this process's.
    static std::optional<std::string> Read(const std::string& program,
                                           const std::vector<std::string>& arguments,
                                           std::chrono::milliseconds timeLimit,
                                           const std::vector<std::string>& environment);
};

}  // namespace quendle::engine::device

#pragma once

namespace quendle::logger {

/// Severity of a log line, lowest first. `None` is never written; as a minimum level it
/// disables a logger.
enum class LogLevel {
    Trace = 0,
    Debug = 1,
    Information = 2,
    Warning = 3,
    Error = 4,
    Critical = 5,
    None = 6,
};

}  // namespace quendle::logger

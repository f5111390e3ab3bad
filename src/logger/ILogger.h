#pragma once

#include <fmt/format.h>

#include <exception>
#include <string_view>
#include <utility>

#include "logger/LogLevel.h"
#include "logger/LogScope.h"

namespace quendle::logger {

/// A named logger. Services get one through their constructor (named after their class); other
/// code asks `LogManager`.
///
/// Callers write through the level shortcuts with a fixed message text whose placeholders are
/// numbered, `logger.Information("Additional reserved memory: {0} MB", megabytes)`; the text is
/// checked against the arguments at compile time. A shortcut formats only when `IsEnabled` says
/// the level is written. Logging never throws. Loggers are meant for the main thread; the
/// spdlog back end is also safe to call from others.
class ILogger {
public:
    virtual ~ILogger() = default;

    /// Writes one finished line at `level` (nothing for `LogLevel::None`).
    virtual void Log(LogLevel level, std::string_view message) = 0;
    /// Writes one line with a failure appended (its type and `what()`).
    virtual void Log(LogLevel level, const std::exception& error, std::string_view message) = 0;
    /// Whether a line at `level` would be written by this logger.
    virtual bool IsEnabled(LogLevel level) const = 0;
    /// Opens a scope named by `state`; it ends when the returned handle goes away.
    virtual LogScope BeginScope(std::string_view state) = 0;

    template <typename... Args>
    void Trace(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Trace, format, std::forward<Args>(args)...);
    }
    template <typename... Args>
    void Trace(const std::exception& error, fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Trace, error, format, std::forward<Args>(args)...);
    }
    template <typename... Args>
    void Debug(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Debug, format, std::forward<Args>(args)...);
    }
    template <typename... Args>
    void Debug(const std::exception& error, fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Debug, error, format, std::forward<Args>(args)...);
    }
    template <typename... Args>
    void Information(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Information, format, std::forward<Args>(args)...);
    }
    template <typename... Args>
    void Information(const std::exception& error, fmt::format_string<Args...> format,
                     Args&&... args) {
        Write(LogLevel::Information, error, format, std::forward<Args>(args)...);
    }
    template <typename... Args>
    void Warning(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Warning, format, std::forward<Args>(args)...);
    }
    template <typename... Args>
    void Warning(const std::exception& error, fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Warning, error, format, std::forward<Args>(args)...);
    }
    template <typename... Args>
    void Error(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Error, format, std::forward<Args>(args)...);
    }
    template <typename... Args>
    void Error(const std::exception& error, fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Error, error, format, std::forward<Args>(args)...);
    }
    template <typename... Args>
    void Critical(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Critical, format, std::forward<Args>(args)...);
    }
    template <typename... Args>
    void Critical(const std::exception& error, fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Critical, error, format, std::forward<Args>(args)...);
    }

private:
    template <typename... Args>
    void Write(LogLevel level, fmt::format_string<Args...> format, Args&&... args) {
        if (IsEnabled(level)) {
            Log(level, fmt::format(format, std::forward<Args>(args)...));
        }
    }
    template <typename... Args>
    void Write(LogLevel level, const std::exception& error, fmt::format_string<Args...> format,
               Args&&... args) {
        if (IsEnabled(level)) {
            Log(level, error, fmt::format(format, std::forward<Args>(args)...));
        }
    }
};

}  // namespace quendle::logger

/*
 * Writes finished messages through one spdlog logger. Both Log overloads ask IsEnabled first,
 * which combines the level threshold with the closed flag, so setting that flag silences existing
 * loggers without touching them.
 */
#include "logger/SpdlogLogger.h"

#include <string>
#include <utility>

#include "logger/DescribeException.h"
#include "logger/SpdlogLevel.h"

namespace quendle::logger {

SpdlogLogger::SpdlogLogger(std::shared_ptr<spdlog::logger> logger,
                           std::shared_ptr<const std::atomic<bool>> closed)
    : _logger(std::move(logger)), _closed(std::move(closed)) {}

std::string_view SpdlogLogger::Category() const {
    return _logger->name();
}

void SpdlogLogger::Log(LogLevel level, std::string_view message) {
    if (IsEnabled(level)) {
        // Passed as a string view, the message is written as it is; braces in it are not read as
        // placeholders.
        _logger->log(ToSpdlogLevel(level), spdlog::string_view_t(message.data(), message.size()));
    }
}

void SpdlogLogger::Log(LogLevel level, const std::exception& error, std::string_view message) {
    if (IsEnabled(level)) {
        std::string line(message);
        line += " [";
        line += DescribeException(error);
        line += "]";
        _logger->log(ToSpdlogLevel(level), spdlog::string_view_t(line));
    }
}

bool SpdlogLogger::IsEnabled(LogLevel level) const {
    // None needs its own test: it maps to off, the highest of the mapped levels, which should_log
    // would accept against a threshold of trace.
    return level != LogLevel::None && !_closed->load(std::memory_order_acquire) &&
           _logger->should_log(ToSpdlogLevel(level));
}

LogScope SpdlogLogger::BeginScope(std::string_view /*state*/) {
    // The line layout has no place for scopes; the handle exists so callers can be written
    // against the contract.
    return LogScope();
}

}  // namespace quendle::logger

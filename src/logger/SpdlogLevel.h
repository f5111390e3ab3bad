/*
 * Translates between the logger's own levels and spdlog's: one switch serves thresholds and line
 * levels, the other gives the text shown in a line.
 */
#pragma once

#include <spdlog/common.h>

#include "logger/LogLevel.h"

namespace quendle::logger {

// None leaves the switch and becomes off, as does a value outside the enum. The switch has no
// default, so a compiler can warn when a new level is left unmapped.
constexpr spdlog::level::level_enum ToSpdlogLevel(LogLevel level) {
    switch (level) {
        case LogLevel::Trace:
            return spdlog::level::trace;
        case LogLevel::Debug:
            return spdlog::level::debug;
        case LogLevel::Information:
            return spdlog::level::info;
        case LogLevel::Warning:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
        case LogLevel::Critical:
            return spdlog::level::critical;
        case LogLevel::None:
            break;
    }
    return spdlog::level::off;
}

/// The level's name as lines show it ("Information").
constexpr const char* LogLevelName(spdlog::level::level_enum level) {
    switch (level) {
        case spdlog::level::trace:
            return "Trace";
        case spdlog::level::debug:
            return "Debug";
        case spdlog::level::info:
            return "Information";
        case spdlog::level::warn:
            return "Warning";
        case spdlog::level::err:
            return "Error";
        case spdlog::level::critical:
            return "Critical";
        // off lands here, so None keeps its name through both functions.
        default:
            return "None";
    }
}

}  // namespace quendle::logger

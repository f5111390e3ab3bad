/*
 * A logger for tests that stores lines in memory instead of printing them. Both Log overloads
 * append to one list in call order, and TextsAt filters that list by level.
 */
#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "logger/ILogger.h"

namespace quendle::tests {

/// Keeps every line written to it, with its level.
class RecordingLogger final : public logger::ILogger {
public:
    struct Line {
        logger::LogLevel level;
        std::string text;
    };

    void Log(logger::LogLevel level, std::string_view message) override {
        lines.push_back({level, std::string(message)});
    }
    void Log(logger::LogLevel level, const std::exception& error,
             std::string_view message) override {
        // The error text follows the message after one space: "failed" with an error "timeout" is
        // kept as "failed timeout".
        lines.push_back({level, std::string(message) + " " + error.what()});
    }
    bool IsEnabled(logger::LogLevel) const override { return enabled; }
    logger::LogScope BeginScope(std::string_view) override { return logger::LogScope(); }

    std::vector<std::string> TextsAt(logger::LogLevel level) const {
        std::vector<std::string> texts;
        for (const auto& line : lines) {
            if (line.level == level) {
                texts.push_back(line.text);
            }
        }
        return texts;
    }

    std::vector<Line> lines;
    // Only changes the answer of IsEnabled; Log goes on recording when this is false.
    bool enabled = true;
};

}  // namespace quendle::tests

#pragma once

#include <exception>
#include <string_view>

#include "logger/ILogger.h"

/// A logger for the fuzz targets: every line is formatted (so the formatting runs too) and
/// dropped.
class DroppingLogger final : public quendle::logger::ILogger {
public:
    void Log(quendle::logger::LogLevel, std::string_view) override {}
    void Log(quendle::logger::LogLevel, const std::exception&, std::string_view) override {}
    bool IsEnabled(quendle::logger::LogLevel) const override { return true; }
    quendle::logger::LogScope BeginScope(std::string_view) override {
        return quendle::logger::LogScope();
    }
};

#pragma once

#include <spdlog/sinks/dist_sink.h>

#include <atomic>
#include <memory>
#include <string>

#include "logger/ILogger.h"
#include "logger/LogLevel.h"

namespace quendle::logger {

/// Makes named loggers that all write to the same sinks, and owns those sinks. A sink added
/// later also receives the lines of loggers made before. Every line is laid out as
/// "[2024-05-01 12:00:00.000] [Information] [Category] message".
///
/// `Dispose` flushes and closes the sinks; from then on every logger it made (and any made
/// afterwards) writes nothing. Thread-safe.
class LoggerFactory {
public:
    explicit LoggerFactory(LogLevel minimumLevel = LogLevel::Trace);
    ~LoggerFactory();

    LoggerFactory(const LoggerFactory&) = delete;
    LoggerFactory& operator=(const LoggerFactory&) = delete;

    /// Adds a sink and gives it the line layout. Ignored after `Dispose`.
    void AddSink(spdlog::sink_ptr sink);

    /// A new logger with this category (two loggers may share one).
    std::shared_ptr<ILogger> CreateLogger(std::string category) const;

    void Dispose();
    bool IsDisposed() const;

private:
    LogLevel _minimumLevel;
    std::shared_ptr<spdlog::sinks::dist_sink_mt> _sinks;
    std::shared_ptr<std::atomic<bool>> _closed;
};

}  // namespace quendle::logger

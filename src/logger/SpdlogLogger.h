#pragma once

#include <spdlog/logger.h>

#include <atomic>
#include <memory>
#include <string_view>

#include "logger/ILogger.h"

namespace quendle::logger {

/// The logger contract over one spdlog logger (its name is the category). Made by
/// `LoggerFactory`; once the factory is disposed (`closed` set) it writes nothing and reports
/// every level as disabled. Safe to call from any thread.
class SpdlogLogger final : public ILogger {
public:
    SpdlogLogger(std::shared_ptr<spdlog::logger> logger,
                 std::shared_ptr<const std::atomic<bool>> closed);

    std::string_view Category() const;

    void Log(LogLevel level, std::string_view message) override;
    void Log(LogLevel level, const std::exception& error, std::string_view message) override;
    bool IsEnabled(LogLevel level) const override;
    LogScope BeginScope(std::string_view state) override;

private:
    std::shared_ptr<spdlog::logger> _logger;
    std::shared_ptr<const std::atomic<bool>> _closed;
};

}  // namespace quendle::logger

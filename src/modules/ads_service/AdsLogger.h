#pragma once

#include <memory>
#include <string_view>
#include <utility>

#include "logger/ILogger.h"
#include "modules/ads_service/AdsSettings.h"
#include "modules/ads_service/IAdsLogger.h"

namespace quendle::modules::ads_service {

/// The ads module's gate: passes a line to the inner logger only when
/// `AdsSettings::IsVerboseLogging()` is on (it never is), while `IsEnabled` and `BeginScope`
/// always answer for the inner logger.
class AdsLogger final : public IAdsLogger {
public:
    AdsLogger(std::shared_ptr<logger::ILogger> logger, std::shared_ptr<AdsSettings> adsSettings)
        : _logger(std::move(logger)), _adsSettings(std::move(adsSettings)) {}

    void Log(logger::LogLevel level, std::string_view message) override {
        if (_adsSettings->IsVerboseLogging()) {
            _logger->Log(level, message);
        }
    }
    void Log(logger::LogLevel level, const std::exception& error,
             std::string_view message) override {
        if (_adsSettings->IsVerboseLogging()) {
            _logger->Log(level, error, message);
        }
    }
    bool IsEnabled(logger::LogLevel level) const override { return _logger->IsEnabled(level); }
    logger::LogScope BeginScope(std::string_view state) override {
        return _logger->BeginScope(state);
    }

private:
    std::shared_ptr<logger::ILogger> _logger;
    std::shared_ptr<AdsSettings> _adsSettings;
};

}  // namespace quendle::modules::ads_service

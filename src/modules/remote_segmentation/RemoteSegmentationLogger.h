#pragma once

#include <memory>
#include <string_view>
#include <utility>

#include "logger/ILogger.h"
#include "modules/remote_segmentation/RemoteSegmentationSettings.h"

namespace quendle::modules::remote_segmentation {

/// The remote segmentation module's gate: passes a line to the inner logger only when
/// `RemoteSegmentationSettings::Verbose()` is on (it never is), while `IsEnabled` and
/// `BeginScope` always answer for the inner logger.
///
/// `Ungated()` is the inner logger itself, for the few warnings a player's log must show
/// whatever the switch says: why the cached configuration was deleted, why an answer of the
/// backend was refused.
class RemoteSegmentationLogger final : public logger::ILogger {
public:
    RemoteSegmentationLogger(std::shared_ptr<logger::ILogger> logger,
                             std::shared_ptr<RemoteSegmentationSettings> settings)
        : _logger(std::move(logger)), _settings(std::move(settings)) {}

    void Log(logger::LogLevel level, std::string_view message) override {
        if (_settings->Verbose()) {
            _logger->Log(level, message);
        }
    }
    void Log(logger::LogLevel level, const std::exception& error,
             std::string_view message) override {
        if (_settings->Verbose()) {
            _logger->Log(level, error, message);
        }
    }
    bool IsEnabled(logger::LogLevel level) const override { return _logger->IsEnabled(level); }
    logger::LogScope BeginScope(std::string_view state) override {
        return _logger->BeginScope(state);
    }

    /// The inner logger, under the same category, without the gate.
    logger::ILogger& Ungated() noexcept { return *_logger; }

private:
    std::shared_ptr<logger::ILogger> _logger;
    std::shared_ptr<RemoteSegmentationSettings> _settings;
};

}  // namespace quendle::modules::remote_segmentation

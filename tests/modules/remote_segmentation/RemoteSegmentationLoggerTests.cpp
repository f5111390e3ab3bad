/*
 * Checks a logger wrapper that swallows log lines but passes IsEnabled and BeginScope on to the
 * logger it wraps. The wrapped logger is a strict mock, so a line that got through would fail the
 * test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "modules/remote_segmentation/RemoteSegmentationLogger.h"

namespace {

using quendle::logger::ILogger;
using quendle::logger::LogLevel;
using quendle::logger::LogScope;
using quendle::modules::remote_segmentation::RemoteSegmentationLogger;
using quendle::modules::remote_segmentation::RemoteSegmentationSettings;
using testing::_;
using testing::Return;

class MockLogger : public ILogger {
public:
    MOCK_METHOD(void, Log, (LogLevel, std::string_view), (override));
    // The two Log overloads differ in their number of arguments, which is how the expectations
    // below tell them apart.
    MOCK_METHOD(void, Log, (LogLevel, const std::exception&, std::string_view), (override));
    MOCK_METHOD(bool, IsEnabled, (LogLevel), (const, override));
    MOCK_METHOD(LogScope, BeginScope, (std::string_view), (override));
};

TEST(RemoteSegmentationLoggerTest,
     DropsEveryLineEvenWithTheStoredSwitchOnButAnswersForTheInnerLogger) {
    auto inner = std::make_shared<testing::StrictMock<MockLogger>>();
    auto settings = std::make_shared<RemoteSegmentationSettings>();
    settings->verbose = true;
    RemoteSegmentationLogger logger(inner, settings);
    bool scopeEnded = false;
    EXPECT_CALL(*inner, IsEnabled(LogLevel::Debug)).WillRepeatedly(Return(true));
    EXPECT_CALL(*inner, IsEnabled(LogLevel::Trace)).WillOnce(Return(false));
    EXPECT_CALL(*inner, BeginScope(std::string_view("load"))).WillOnce([&](std::string_view) {
        // The flag is set when this scope ends, so disposing of the wrapper's scope must end the
        // one the inner logger made.
        return LogScope([&] { scopeEnded = true; });
    });
    EXPECT_CALL(*inner, Log(_, _)).Times(0);
    EXPECT_CALL(*inner, Log(_, _, _)).Times(0);

    // Covers both the Debug helper and direct Log calls, each with and without an exception, up to
    // the Critical level.
    logger.Debug("Config loaded: {0}", "remote_config_data");
    logger.Debug(std::runtime_error("no fill"), "Config failed");
    logger.Log(LogLevel::Critical, "direct");
    logger.Log(LogLevel::Error, std::runtime_error("x"), "direct");

    // The field was set to true above, yet Verbose() still answers false.
    EXPECT_FALSE(settings->Verbose());
    EXPECT_TRUE(logger.IsEnabled(LogLevel::Debug));
    EXPECT_FALSE(logger.IsEnabled(LogLevel::Trace));
    logger.BeginScope("load").Dispose();
    EXPECT_TRUE(scopeEnded);
}

}  // namespace

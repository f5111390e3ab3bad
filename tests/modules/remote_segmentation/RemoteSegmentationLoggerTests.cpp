/*
 * Checks a logger wrapper that drops the lines given to it, with or without an exception, yet
 * passes level queries and scopes on to the logger it wraps.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "modules/remote_segmentation/RemoteSegmentationLogger.h"
#include "support/RecordingLogger.h"

namespace {

using quendle::logger::LogLevel;
using quendle::modules::remote_segmentation::RemoteSegmentationLogger;
using quendle::modules::remote_segmentation::RemoteSegmentationSettings;
using quendle::tests::RecordingLogger;

TEST(RemoteSegmentationLoggerTest,
     DropsEveryLineEvenWithTheStoredSwitchOnButAnswersForTheInnerLogger) {
    // The inner logger writes from Debug up.
    auto inner = std::make_shared<RecordingLogger>(LogLevel::Debug);
    auto settings = std::make_shared<RemoteSegmentationSettings>();
    // Turning the stored field on does not open the gate: Verbose() still answers false below.
    settings->verbose = true;
    RemoteSegmentationLogger logger(inner, settings);

    logger.Debug("Config loaded: {0}", "remote_config_data");
    logger.Debug(std::runtime_error("no fill"), "Config failed");
    logger.Log(LogLevel::Critical, "direct");
    logger.Log(LogLevel::Error, std::runtime_error("x"), "direct");

    EXPECT_TRUE(inner->Lines().empty());
    EXPECT_FALSE(settings->Verbose());
    // The answer follows the inner logger's threshold, so true here does not mean that a line gets
    // written.
    EXPECT_TRUE(logger.IsEnabled(LogLevel::Debug));
    EXPECT_FALSE(logger.IsEnabled(LogLevel::Trace));
    auto scope = logger.BeginScope("load");
    EXPECT_EQ(inner->OpenScopes(), std::vector<std::string>{"load"});
    // Disposing the outer scope must also close the one opened on the inner logger.
    scope.Dispose();
    EXPECT_TRUE(inner->OpenScopes().empty());
}

}  // namespace

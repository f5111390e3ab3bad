/*
 * Checks that the ads logger passes no line on to the logger it wraps, yet lets that logger answer
 * level checks and hold scopes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "modules/ads_service/AdsLogger.h"
#include "support/RecordingLogger.h"

namespace {

using quendle::logger::LogLevel;
using quendle::modules::ads_service::AdsLogger;
using quendle::modules::ads_service::AdsSettings;
using quendle::tests::RecordingLogger;

TEST(AdsLoggerTest, DropsEveryLineEvenWithTheStoredSwitchOnButAnswersForTheInnerLogger) {
    // The inner logger writes from Debug up.
    auto inner = std::make_shared<RecordingLogger>(LogLevel::Debug);
    auto settings = std::make_shared<AdsSettings>();
    // The getter does not follow this field: IsVerboseLogging() is still false below, and even the
    // Critical line is dropped.
    settings->isVerboseLogging = true;
    AdsLogger logger(inner, settings);

    logger.Debug("Banner loaded: {0}", "unit");
    logger.Debug(std::runtime_error("no fill"), "Banner failed");
    logger.Log(LogLevel::Critical, "direct");
    logger.Log(LogLevel::Error, std::runtime_error("x"), "direct");

    EXPECT_TRUE(inner->Lines().empty());
    EXPECT_FALSE(settings->IsVerboseLogging());
    // The answer follows the inner logger's Debug threshold, so Trace, one level lower, is off.
    EXPECT_TRUE(logger.IsEnabled(LogLevel::Debug));
    EXPECT_FALSE(logger.IsEnabled(LogLevel::Trace));
    // The scope is opened on the inner logger and stays open there until it is disposed.
    auto scope = logger.BeginScope("load");
    EXPECT_EQ(inner->OpenScopes(), std::vector<std::string>{"load"});
    scope.Dispose();
    EXPECT_TRUE(inner->OpenScopes().empty());
}

}  // namespace

/*
 * Checks the start-up step that hands the built-in configuration to the segmentation service and
 * then asks that service to fetch the remote one. The fake service leaves both operations open
 * until the test completes them, so each stage can be looked at on its own. A fetch without
 * success costs a warning and nothing more, while a missing defaults asset faults the step.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bootstrap/steps/RemoteConfigsInitState.h"
#include "common/config_service/DefaultRemoteConfigs.h"
#include "support/AsyncTestFixture.h"
#include "support/RecordingLogger.h"
#include "support/StepTestDoubles.h"

namespace {

using namespace quendle;
using bootstrap::steps::RemoteConfigsInitState;
using engine::async::CancellationToken;
using engine::async::CompletionSource;
using engine::async::Task;
using tests::FakeAssetProvider;
using tests::FakeSegmentation;

class RemoteConfigsStepTest : public engine::async::testing::AsyncTest {
protected:
    std::shared_ptr<FakeAssetProvider> assets = std::make_shared<FakeAssetProvider>();
    std::shared_ptr<FakeSegmentation> segmentation = std::make_shared<FakeSegmentation>();
    std::shared_ptr<tests::RecordingLogger> lines = std::make_shared<tests::RecordingLogger>();
};

TEST_F(RemoteConfigsStepTest, TheDefaultsGoInFirstThenTheFetchWhoseFailureDoesNotStopTheStartUp) {
    auto defaults = std::make_shared<common::config_service::DefaultRemoteConfigs>();
    // Values set just for this test, so finding 7 in the service proves that the loaded asset was
    // passed on.
    defaults->remoteConfigs.application.livesPerLevel = 7;
    defaults->remoteConfigs.appsflyer.android_package_name = "com.example.defaults";
    assets->defaults = defaults;
    RemoteConfigsInitState step(segmentation, assets, lines);

    auto running = step.Initialize({});
    EXPECT_EQ(assets->requested, std::vector<std::string>{"DefaultRemoteConfigs"});
    ASSERT_TRUE(segmentation->initialized.has_value());
    EXPECT_EQ(segmentation->initialized->data.configs.application.livesPerLevel, 7);
    EXPECT_EQ(segmentation->initialized->data.configs.appsflyer.android_package_name,
              "com.example.defaults");
    // The initialization is still pending here, so a "Fetch" entry would mean the step had not
    // waited for it.
    EXPECT_EQ(segmentation->calls, std::vector<std::string>{"Initialize"})
        << "fetched before the defaults were in place";

    segmentation->initializeDone.TrySetResult();
    EXPECT_EQ(segmentation->calls, (std::vector<std::string>{"Initialize", "Fetch"}));
    EXPECT_FALSE(running.IsCompleted());
    // The fetch ends normally with the answer false; the step still succeeds and leaves one
    // warning.
    segmentation->fetchDone.TrySetResult(false);
    EXPECT_TRUE(running.IsCompletedSuccessfully());
    EXPECT_FALSE(assets->disposed);
    EXPECT_EQ(lines->TextsAt(logger::LogLevel::Warning),
              std::vector<std::string>{"The remote configuration could not be fetched; the game "
                                       "uses the cached or built-in one"});
}

// No defaults are given to the asset provider. The step faults before it calls the service, so
// neither "Initialize" nor "Fetch" is recorded.
TEST_F(RemoteConfigsStepTest, AMissingDefaultsAssetFailsTheStep) {
    RemoteConfigsInitState step(segmentation, assets, lines);
    auto running = step.Initialize({});
    EXPECT_TRUE(running.IsFaulted());
    EXPECT_TRUE(segmentation->calls.empty());
}

}  // namespace

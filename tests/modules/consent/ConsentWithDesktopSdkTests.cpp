/*
 * Runs the timeout decorator over the desktop consent SDK instead of a hand-driven fake, with
 * simulated server delays and a form that answers itself. The tests set the simulator, start one
 * attempt and move the clock to either side of the moment where the outcome should come.
 */
#include <gtest/gtest.h>

#include <memory>

#include "modules/consent/ConsentTimeoutDecorator.h"
#include "sdk/consent/AutoAnswerConsentFormPresenter.h"
#include "sdk/consent/DesktopConsentSdk.h"
#include "support/AsyncTestFixture.h"
#include "support/RecordingLogger.h"
#include "support/TempFolder.h"

namespace {

using namespace quendle::modules::consent;
using quendle::engine::async::Task;
using quendle::sdk::consent::AutoAnswerConsentFormPresenter;
using quendle::sdk::consent::ConsentFormAnswer;
using quendle::sdk::consent::DesktopConsentSdk;
using quendle::sdk::consent::DesktopConsentSettings;
using quendle::tests::RecordingLogger;
using quendle::tests::TempFolder;

// The start-up's consent step as the desktop game runs it.
class ConsentWithDesktopSdkTest : public quendle::engine::async::testing::AsyncTest {
protected:
    // Takes the server's behaviour and the seconds the simulated player needs for the form. The
    // player gives consent, so a form that is reached ends with ads allowed.
    std::unique_ptr<ConsentTimeoutDecorator> Make(const DesktopConsentSettings& simulator,
                                                  double playerSeconds) {
        auto sdk =
            std::make_shared<DesktopConsentSdk>(simulator, data.Path(),
                                                std::make_shared<AutoAnswerConsentFormPresenter>(
                                                    ConsentFormAnswer::Consent, playerSeconds));
        return std::make_unique<ConsentTimeoutDecorator>(std::make_shared<RecordingLogger>(),
                                                         std::make_shared<ConsentSettings>(), sdk);
    }

    // The SDK gets this folder as its data path, so a test does not see what another one left
    // behind.
    TempFolder data;
};

TEST_F(ConsentWithDesktopSdkTest, AnUnreachableServerLetsTheStartUpGoOnAfterFourSeconds) {
    DesktopConsentSettings simulator;
    // The simulated server gives no answer, so just the decorator's limit of 4 s can end the
    // attempt; the checks stand at 3.9 s and 4.1 s.
    simulator.informationUpdate = DesktopConsentSettings::InformationUpdate::None;
    auto service = Make(simulator, 0);
    Task<ConsentStatus> step = service->TryShow(false, {});
    clock->Advance(3.9);
    EXPECT_FALSE(step.IsCompleted());
    clock->Advance(0.2);
    ASSERT_TRUE(step.IsCompleted());
    EXPECT_EQ(step.GetResult(), ConsentStatus::Canceled);
}

TEST_F(ConsentWithDesktopSdkTest, InformationAfterThreeSecondsAndAPlayerWhoTakesTenAreWaitedFor) {
    DesktopConsentSettings simulator;
    simulator.answerDelaySeconds = 3;
    auto service = Make(simulator, 10);
    Task<ConsentStatus> step = service->TryShow(false, {});
    // The information comes at 3 s and the player takes 10 s more, so the end is due at 13 s. At
    // 12 s the form is still open, far beyond the 4 s limit.
    clock->Advance(12);
    EXPECT_FALSE(step.IsCompleted());
    EXPECT_EQ(service->ConsentStatus(), ConsentStatus::Updated);
    // This reaches 13.5 s, just past the player's answer.
    clock->Advance(1.5);
    ASSERT_TRUE(step.IsCompleted());
    EXPECT_EQ(step.GetResult(), ConsentStatus::GatheredRequestAdsAllowed);
}

}  // namespace

/*
 * Drives the consent flow by hand through a fake SDK and a test clock, for the plain service and
 * for the decorator that adds a timeout. An attempt goes from Pending to Updated when the
 * information arrives, then to a gathered status when the form is dismissed, or ends with Error or
 * Canceled. Status changes show as soon as the fake answers, while the tests let the clock run a
 * frame before they read the finished task. The fixture's logger, settings and SDK are shared with
 * the service, so a test can adjust them from outside.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "FakeConsentSdk.h"
#include "engine/async/CancellationSource.h"
#include "modules/consent/ConsentService.h"
#include "modules/consent/ConsentTimeoutDecorator.h"
#include "support/AsyncTestFixture.h"
#include "support/RecordingLogger.h"

namespace {

using namespace quendle::modules::consent;
using quendle::engine::async::CancellationSource;
using quendle::engine::async::Task;
using quendle::logger::LogLevel;
using quendle::sdk::consent::DebugGeography;
using quendle::tests::FakeConsentSdk;
using quendle::tests::RecordingLogger;
using testing::ElementsAre;

class ConsentTest : public quendle::engine::async::testing::AsyncTest {
protected:
    // Both service classes take the same three constructor arguments, so one helper builds either.
    // It passes on the members as they are at the time of the call; a test that replaces the SDK
    // must do so first.
    template <class TService>
    std::unique_ptr<TService> Make() {
        return std::make_unique<TService>(logger, settings, sdk);
    }

    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    std::shared_ptr<ConsentSettings> settings = std::make_shared<ConsentSettings>();
    std::shared_ptr<FakeConsentSdk> sdk = std::make_shared<FakeConsentSdk>();
};

TEST_F(ConsentTest, AFreshSettingsRecordHasTheDefaultsAndNeverReportsTestMode) {
    const ConsentSettings fresh;
    EXPECT_FALSE(fresh.isTestModeEnabled);
    EXPECT_EQ(fresh.DebugGeography(), DebugGeography::Disabled);
    EXPECT_TRUE(fresh.TestDevicesHashedId().empty());
    EXPECT_TRUE(fresh.UseTimeoutLogic());
    EXPECT_FLOAT_EQ(fresh.TimeoutSeconds(), 4.0F);
    ConsentSettings testMode;
    // The field is set, yet the method of nearly the same name still answers false.
    testMode.isTestModeEnabled = true;
    EXPECT_FALSE(testMode.IsTestModeEnabled());
}

TEST_F(ConsentTest, WithNoFormRequiredTheStatusIsGatheredFromCanRequestAds) {
    for (const bool canRequestAds : {true, false}) {
        // A new fake for each pass starts the recorded requests and the form count from zero, so
        // the size checks hold in both passes.
        sdk = std::make_shared<FakeConsentSdk>();
        sdk->canRequestAds = canRequestAds;
        auto service = Make<ConsentService>();
        Task<ConsentStatus> attempt = service->TryShow(true, {});
        // TryShow runs up to the SDK's answer before it returns, so the status and the recorded
        // request can be checked without a frame.
        EXPECT_EQ(service->ConsentStatus(), ConsentStatus::Pending);
        ASSERT_EQ(sdk->requests.size(), 1U);
        EXPECT_TRUE(sdk->requests[0].tagForUnderAgeOfConsent);
        EXPECT_FALSE(sdk->requests[0].consentDebugSettings.has_value());

        sdk->AnswerUpdate();
        // The answer callback sets the status and asks for the form within the same call, before
        // the clock moves.
        EXPECT_EQ(service->ConsentStatus(), ConsentStatus::Updated);
        EXPECT_EQ(sdk->formRequests, 1);
        sdk->Dismiss();  // no form: dismissed at once
        // The task that waits for the outcome is completed by the time this frame has run.
        clock->Frame();
        ASSERT_TRUE(attempt.IsCompleted());
        const ConsentStatus expected = canRequestAds ? ConsentStatus::GatheredRequestAdsAllowed
                                                     : ConsentStatus::GatheredRequestAdsForbidden;
        EXPECT_EQ(attempt.GetResult(), expected);
        EXPECT_EQ(service->ConsentStatus(), expected);
    }
}

TEST_F(ConsentTest, SdkErrorsEndTheFlowWithErrorAndLogTheirMessage) {
    auto service = Make<ConsentService>();
    Task<ConsentStatus> info = service->TryShow(false, {});
    sdk->AnswerUpdate("no network");
    clock->Frame();
    ASSERT_TRUE(info.IsCompleted());
    EXPECT_EQ(info.GetResult(), ConsentStatus::Error);
    // A failed information update ends the attempt before the form step, so no form is asked for.
    EXPECT_EQ(sdk->formRequests, 0);

    // Error is not final: the same service accepts a new attempt, which this time gets as far as
    // the form.
    Task<ConsentStatus> form = service->TryShow(false, {});
    sdk->AnswerUpdate();
    sdk->Dismiss("form failed to load");
    clock->Frame();
    ASSERT_TRUE(form.IsCompleted());
    EXPECT_EQ(form.GetResult(), ConsentStatus::Error);
    EXPECT_THAT(logger->TextsAt(LogLevel::Error), ElementsAre("no network", "form failed to load"));
}

// A second call neither joins the running attempt nor starts another; its task is complete on
// return and holds the status of that moment, Pending at first and Updated later. The SDK
// therefore sees a single request, and the first attempt still finishes normally.
TEST_F(ConsentTest, ASecondCallWhileTheFirstRunsYieldsTheCurrentStatusAtOnce) {
    auto service = Make<ConsentService>();
    Task<ConsentStatus> first = service->TryShow(false, {});
    Task<ConsentStatus> whilePending = service->TryShow(false, {});
    ASSERT_TRUE(whilePending.IsCompleted());
    EXPECT_EQ(whilePending.GetResult(), ConsentStatus::Pending);
    sdk->AnswerUpdate();
    Task<ConsentStatus> whileUpdated = service->TryShow(false, {});
    EXPECT_EQ(whileUpdated.GetResult(), ConsentStatus::Updated);
    EXPECT_EQ(sdk->requests.size(), 1U);
    sdk->Dismiss();
    clock->Frame();
    EXPECT_EQ(first.GetResult(), ConsentStatus::GatheredRequestAdsAllowed);
}

TEST_F(ConsentTest, WithoutTheDecoratorAnUnreachableServerHoldsTheCallerUntilTheSdkGivesUp) {
    settings->useTimeoutLogic = false;
    auto service = Make<ConsentService>();
    Task<ConsentStatus> attempt = service->TryShow(false, {});
    // A whole minute passes without an answer and the attempt is still open, since the plain
    // service has no time limit of its own.
    clock->Advance(60);
    EXPECT_FALSE(attempt.IsCompleted());
    sdk->AnswerUpdate("timed out");
    clock->Frame();
    EXPECT_EQ(attempt.GetResult(), ConsentStatus::Error);
}

TEST_F(ConsentTest, CancellingTheCallersTokenEndsTheAttemptAndIgnoresTheLateAnswer) {
    auto service = Make<ConsentService>();
    CancellationSource source;
    Task<ConsentStatus> attempt = service->TryShow(false, source.Token());
    source.Cancel();
    clock->Frame();
    // The caller's own cancellation makes the task canceled, so it has no result to read, while
    // the service reports the Canceled status.
    EXPECT_TRUE(attempt.IsCanceled());
    EXPECT_EQ(service->ConsentStatus(), ConsentStatus::Canceled);
    // The fake still holds the callback of the cancelled attempt. Calling it must neither move the
    // status back to Updated nor open a form.
    sdk->AnswerUpdate();
    EXPECT_EQ(service->ConsentStatus(), ConsentStatus::Canceled);
    EXPECT_EQ(sdk->formRequests, 0);
}

TEST_F(ConsentTest, ALaterCancellationOfTheTokenLeavesAFinishedOutcomeAlone) {
    auto service = Make<ConsentService>();
    CancellationSource source;
    Task<ConsentStatus> attempt = service->TryShow(false, source.Token());
    sdk->AnswerUpdate();
    sdk->Dismiss();
    clock->Frame();
    ASSERT_EQ(attempt.GetResult(), ConsentStatus::GatheredRequestAdsAllowed);
    // The token may outlive the attempt. Cancelling it now must not overwrite the gathered status
    // with Canceled.
    source.Cancel();
    EXPECT_EQ(service->ConsentStatus(), ConsentStatus::GatheredRequestAdsAllowed);
}

// A timeout is an ordinary result: the task completes with the value Canceled, so the start-up can
// go on without handling an exception.
TEST_F(ConsentTest, ThroughTheDecoratorAnUnreachableServerYieldsCanceledAfterTheTimeout) {
    auto service = Make<ConsentTimeoutDecorator>();
    Task<ConsentStatus> attempt = service->TryShow(false, {});
    // The default limit is 4 s, so 3.9 s is just before it and the next 0.2 s reaches 4.1 s.
    clock->Advance(3.9);
    EXPECT_FALSE(attempt.IsCompleted());
    clock->Advance(0.2);
    ASSERT_TRUE(attempt.IsCompleted());
    EXPECT_EQ(attempt.GetResult(), ConsentStatus::Canceled);
    EXPECT_EQ(service->ConsentStatus(), ConsentStatus::Canceled);
    EXPECT_THAT(logger->TextsAt(LogLevel::Warning),
                ElementsAre("The consent information did not arrive within 4 s; going on "
                            "without it"));

    sdk->AnswerUpdate();  // the server answers at last: too late
    clock->Frame();
    EXPECT_EQ(service->ConsentStatus(), ConsentStatus::Canceled);
    EXPECT_EQ(sdk->formRequests, 0);
    EXPECT_TRUE(reported.empty());
}

TEST_F(ConsentTest, TheTimeoutIsTheSettingsAndCountsRealTime) {
    settings->timeoutSeconds = 1.5F;
    // With a scale of 0, a timeout counted in game time would never come.
    clock->SetTimeScale(0);  // game time stands still; the timeout does not
    auto service = Make<ConsentTimeoutDecorator>();
    Task<ConsentStatus> attempt = service->TryShow(false, {});
    // The limit is now 1.5 s: still open at 1.4 s, over at 1.6 s.
    clock->Advance(1.4);
    EXPECT_FALSE(attempt.IsCompleted());
    clock->Advance(0.2);
    EXPECT_EQ(attempt.GetResult(), ConsentStatus::Canceled);
}

// The limit covers the wait for the information, not for the player. The answer at 3 s is within
// the 4 s, and from then on the form may stay open as long as it needs, here until 33 s.
TEST_F(ConsentTest, ThroughTheDecoratorAFormAnsweredAfterTheTimeoutIsStillAwaited) {
    sdk->canRequestAds = false;
    auto service = Make<ConsentTimeoutDecorator>();
    Task<ConsentStatus> attempt = service->TryShow(false, {});
    clock->Advance(3);
    sdk->AnswerUpdate();  // the information after 3 s; the form is on screen
    clock->Advance(30);
    EXPECT_FALSE(attempt.IsCompleted());
    EXPECT_EQ(service->ConsentStatus(), ConsentStatus::Updated);
    sdk->Dismiss();  // the player answers 30 s later
    clock->Frame();
    ASSERT_TRUE(attempt.IsCompleted());
    EXPECT_EQ(attempt.GetResult(), ConsentStatus::GatheredRequestAdsForbidden);
}

// Cancelled after 1 s, well before the limit, the task is canceled and not completed with a
// Canceled value. That is how a caller tells its own cancellation from a timeout.
TEST_F(ConsentTest, ThroughTheDecoratorTheCallersCancellationIsACancellationError) {
    auto service = Make<ConsentTimeoutDecorator>();
    CancellationSource source;
    Task<ConsentStatus> attempt = service->TryShow(false, source.Token());
    clock->Advance(1);
    source.Cancel();
    clock->Frame();
    EXPECT_TRUE(attempt.IsCanceled());
    EXPECT_EQ(service->ConsentStatus(), ConsentStatus::Canceled);
    EXPECT_TRUE(reported.empty());
}

TEST_F(ConsentTest, ResetAndTheTestRequestGoToTheSdk) {
    settings->debugGeography = DebugGeography::Eea;
    settings->testDevicesHashedId = {"A1", "B2"};
    auto plain = Make<ConsentService>();
    // Both services share the one fake, so its counter reaches 2 when each passes its Reset on.
    auto decorated = Make<ConsentTimeoutDecorator>();
    plain->Reset();
    decorated->Reset();
    EXPECT_EQ(sdk->resets, 2);

    const auto request = plain->CreateTestRequest(true);
    EXPECT_TRUE(request.tagForUnderAgeOfConsent);
    ASSERT_TRUE(request.consentDebugSettings.has_value());
    EXPECT_EQ(request.consentDebugSettings->debugGeography, DebugGeography::Eea);
    EXPECT_THAT(request.consentDebugSettings->testDeviceHashedIds, ElementsAre("A1", "B2"));
    // Just the test request carries the debug settings; the normal one leaves them out even though
    // the settings hold a geography and devices.
    EXPECT_FALSE(plain->CreateRequest(true).consentDebugSettings.has_value());
}

}  // namespace

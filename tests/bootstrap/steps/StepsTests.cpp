/*
 * Tests the single start-up steps for the social SDK, Firebase, consent, session, login and ads.
 * The social and Firebase steps run against the desktop SDKs, the others mostly against fakes
 * whose answers the test gives by hand. A recurring rule is that a bad answer from a service is
 * logged at most and the step still completes, because a faulted step would end the start-up. Time
 * is mostly the test clock's; the Firebase dependency check answers from another thread, so those
 * tests also wait in real time.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bootstrap/steps/AdsInitState.h"
#include "bootstrap/steps/FacebookInitState.h"
#include "bootstrap/steps/FirebaseInitState.h"
#include "bootstrap/steps/GdprState.h"
#include "bootstrap/steps/LoginStep.h"
#include "bootstrap/steps/SessionState.h"
#include "sdk/attribution/DesktopAttributionSdk.h"
#include "sdk/desktop/JsonLinesFile.h"
#include "sdk/firebase/DesktopFirebaseSdk.h"
#include "sdk/social/DesktopSocialSdk.h"
#include "support/AdsStepDoubles.h"
#include "support/AsyncTestFixture.h"
#include "support/RecordingLogger.h"
#include "support/StepTestDoubles.h"
#include "support/TempFolder.h"

namespace {

using namespace quendle;
using bootstrap::steps::FacebookInitState;
using bootstrap::steps::FirebaseInitState;
using engine::async::Task;
using logger::LogLevel;
using tests::RecordingLogger;
using tests::TempFolder;

class StepTest : public engine::async::testing::AsyncTest {
protected:
    /// Ticks frames until `task` completes, waiting in real time for answers from other
    /// threads; false when it did not complete within a few seconds.
    bool TickUntilCompleted(const Task<void>& task) {
        // Measured with the real clock, because test frames do not make another thread finish
        // sooner.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!task.IsCompleted() && std::chrono::steady_clock::now() < deadline) {
            clock->Frame();
            // Gives the other thread a chance to run; without the pause the loop would use up a
            // processor core while it waits.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return task.IsCompleted();
    }

    // Looks for a part of the text in lines of any level, which suits checks that something was
    // not logged at all.
    bool LogsContain(const std::string& text) const {
        for (const auto& line : log->Lines()) {
            if (line.Text().find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    TempFolder data;
    std::shared_ptr<RecordingLogger> log = std::make_shared<RecordingLogger>();
};

// --- the social SDK ---

TEST_F(StepTest, TheSocialStepCompletesForEveryOutcomeOfTheSdkAndActivatesOnlyAnInitializedOne) {
    using Initialization = sdk::social::DesktopSocialSettings::Initialization;
    // One outcome of the SDK and what the step must make of it. `completesAtOnce` also tells
    // whether `init` may be called: a step that finds the SDK ready has no reason to call it.
    struct Case {
        const char* name;
        Initialization initialization;
        bool completesAtOnce;
        int activations;
        bool warned;
    };
    for (const Case& c : {Case{"success", Initialization::Success, false, 1, false},
                          Case{"failure", Initialization::Failure, false, 0, true},
                          Case{"already", Initialization::Already, true, 1, false}}) {
        SCOPED_TRACE(c.name);
        // A folder for each case: the calls file is read back below and must not hold the `init`
        // of an earlier case.
        TempFolder folder;
        // The logger is shared by the three cases, so the warning of "failure" would otherwise
        // still be there for "already".
        log->Clear();
        sdk::social::DesktopSocialSettings settings;
        settings.initialization = c.initialization;
        // The answer is due after 0.2 seconds and the clock is moved by 0.3, so both delayed cases
        // are pending at the first check and answered at the second.
        settings.initDelaySeconds = 0.2;
        auto social = std::make_shared<sdk::social::DesktopSocialSdk>(settings, folder.Path());
        FacebookInitState step(log, social);

        auto running = step.Initialize({});
        EXPECT_EQ(running.IsCompleted(), c.completesAtOnce);
        clock->Advance(0.3);
        // Holds for "failure" as well: the step succeeds, and the failed SDK shows only in the
        // warning and in the activation count of 0.
        ASSERT_TRUE(running.IsCompletedSuccessfully())
            << "the step failed or did not complete: the start-up would stop here";
        EXPECT_EQ(social->ActivationCount(), c.activations);
        EXPECT_EQ(log->TextsAt(LogLevel::Warning),
                  c.warned ? std::vector<std::string>{"Failed to initialize the Facebook SDK"}
                           : std::vector<std::string>{});
        bool initCalled = false;
        // Goes through the calls the SDK wrote to its file; one line with "init" is enough to set
        // the flag.
        for (const auto& line : sdk::desktop::JsonLinesFile(social->CallsFile()).ReadAll()) {
            initCalled = initCalled || line["call"] == "init";
        }
        EXPECT_EQ(initCalled, !c.completesAtOnce) << "an initialized SDK is not initialized again";
    }
}

TEST_F(StepTest, TheSocialStepWaitsForAnSdkThatHasNotAnsweredYet) {
    sdk::social::DesktopSocialSettings settings;
    // With this setting the SDK gives no answer. The step has no time limit of its own within the
    // three seconds tried here, so it stays pending.
    settings.initialization = sdk::social::DesktopSocialSettings::Initialization::None;
    auto social = std::make_shared<sdk::social::DesktopSocialSdk>(settings, data.Path());
    FacebookInitState step(log, social);
    auto running = step.Initialize({});
    clock->Advance(3);
    EXPECT_FALSE(running.IsCompleted());
}

// --- Firebase ---

class FirebaseStepTest : public StepTest {
protected:
    std::shared_ptr<sdk::firebase::DesktopFirebaseSdk> MakeSdk(
        sdk::firebase::DesktopFirebaseSettings settings) {
        return std::make_shared<sdk::firebase::DesktopFirebaseSdk>(std::move(settings),
                                                                   data.Path());
    }

    // Outlives the step in each test, so a token that arrives after the step is gone still has a
    // place to go.
    std::shared_ptr<tests::MemoryStorage> storage = std::make_shared<tests::MemoryStorage>();
};

TEST_F(FirebaseStepTest, AnAvailableSdkIsConfiguredAndItsTokenIsStoredAlsoAfterStartUp) {
    sdk::firebase::DesktopFirebaseSettings settings;
    settings.dependencyDelaySeconds = 0;
    // The delays separate two moments: the dependency answer comes during the step, the token ten
    // seconds later on the test clock.
    settings.tokenDelaySeconds = 10;  // long after the step has ended
    auto firebase = MakeSdk(settings);
    {
        // Held by a pointer in an inner block so that the step is destroyed before the token
        // arrives.
        auto step = std::make_shared<FirebaseInitState>(log, firebase, storage);
        auto running = step->Initialize({});
        // The answer comes from the SDK's thread; the step goes on only in a frame.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(running.IsCompleted()) << "continued off the main thread";
        ASSERT_TRUE(TickUntilCompleted(running));
        EXPECT_TRUE(running.IsCompletedSuccessfully());
    }  // the step is transient: gone once the sequence has moved on
    EXPECT_EQ(firebase->LogLevel(), sdk::firebase::FirebaseLogLevel::Error);
    EXPECT_TRUE(firebase->IsCrashlyticsCollectionEnabled());
    // The token handler is still registered although the step no longer exists, so the handler
    // must not depend on the step object.
    EXPECT_EQ(firebase->TokenHandlerCount(), 1U);
    EXPECT_TRUE(storage->values.empty());

    // Just past the 10 second delay. Before this the storage was empty, so the value read next was
    // written by the handler.
    clock->Advance(10.1);
    EXPECT_EQ(storage->Read("firebase_device_token"), firebase->Token());
    // A later token must be stored too: the handler serves for more than the first one.
    firebase->RefreshToken();
    clock->Frame();
    EXPECT_EQ(storage->Read("firebase_device_token"), firebase->Token());
    // The token may go to storage but not into a log line of any level.
    EXPECT_FALSE(LogsContain(firebase->Token())) << "the device token was logged";
    EXPECT_TRUE(log->TextsAt(LogLevel::Warning).empty());
    EXPECT_TRUE(log->TextsAt(LogLevel::Error).empty());
}

TEST_F(FirebaseStepTest, AnUnavailableSdkIsOnlyReportedAndTheStepCompletes) {
    sdk::firebase::DesktopFirebaseSettings settings;
    settings.dependencyStatus = sdk::firebase::DependencyStatus::UnavailableMissing;
    settings.dependencyDelaySeconds = 0;
    // With no delay, a registered handler would have its token within the second that passes
    // below. The empty storage therefore confirms that none was registered.
    settings.tokenDelaySeconds = 0;
    auto firebase = MakeSdk(settings);
    FirebaseInitState step(log, firebase, storage);
    auto running = step.Initialize({});
    ASSERT_TRUE(TickUntilCompleted(running));
    EXPECT_TRUE(running.IsCompletedSuccessfully());
    EXPECT_EQ(log->TextsAt(LogLevel::Warning),
              std::vector<std::string>{"Could not resolve all Firebase dependencies: "
                                       "UnavailableMissing"});
    EXPECT_FALSE(firebase->IsCrashlyticsCollectionEnabled());
    EXPECT_EQ(firebase->TokenHandlerCount(), 0U);
    clock->Advance(1);
    EXPECT_TRUE(storage->values.empty());
}

TEST_F(FirebaseStepTest, AFailingAppCallIsLoggedAsAnErrorAndTheStepCompletes) {
    sdk::firebase::DesktopFirebaseSettings settings;
    settings.dependencyDelaySeconds = 0;
    // The dependencies are fine in this case; the failure comes afterwards, when the app is asked
    // for.
    settings.appErrorMessage = "the default app could not be created";
    auto firebase = MakeSdk(settings);
    FirebaseInitState step(log, firebase, storage);
    auto running = step.Initialize({});
    ASSERT_TRUE(TickUntilCompleted(running));
    EXPECT_TRUE(running.IsCompletedSuccessfully());
    const auto errors = log->TextsAt(LogLevel::Error);
    // Asserted because the first element is read next.
    ASSERT_EQ(errors.size(), 1U);
    // A search from the back that may start no later than position 0 can match only at the very
    // beginning, so a result of 0 means that the text starts with this prefix.
    EXPECT_EQ(
        errors[0].rfind("Error occured while try get FirebaseApp. See console for details ", 0),
        0U);
    // The SDK's own message must be kept in the line, or the cause of the failure would be lost.
    EXPECT_NE(errors[0].find("the default app could not be created"), std::string::npos);
}

// --- consent, session and login ---

TEST_F(StepTest, TheConsentStepAsksForAnAdultAndEndsWithTheConsentOperationWhateverItsStatus) {
    using modules::consent::ConsentStatus;
    // The step ends the same way for a granted, a failed and a cancelled consent, so refusing or
    // closing the form cannot block the start-up.
    for (const auto status : {ConsentStatus::GatheredRequestAdsAllowed, ConsentStatus::Error,
                              ConsentStatus::Canceled}) {
        auto consent = std::make_shared<tests::FakeConsentService>();
        bootstrap::steps::GdprState step(consent);
        auto running = step.Initialize({});
        EXPECT_FALSE(running.IsCompleted());
        consent->answer.TrySetResult(status);
        EXPECT_TRUE(running.IsCompletedSuccessfully());
        // One entry means one request, and false is the under-age flag passed with it.
        EXPECT_EQ(consent->underAge, std::vector<bool>{false});
    }
}

TEST_F(StepTest, TheLoginIsAFirstSessionOnlyOnTheFirstRunAndCarriesTheAttributionId) {
    // Only 1 counts as the first session; 2 and 7 show that both the next run and a much later one
    // do not.
    for (const int sessionNumber : {1, 2, 7}) {
        SCOPED_TRACE(sessionNumber);
        auto sessions = std::make_shared<tests::FakeSessionService>(sessionNumber);
        auto login = std::make_shared<tests::FakeLoginService>();
        auto attribution = std::make_shared<sdk::attribution::DesktopAttributionSdk>(data.Path());

        bootstrap::steps::SessionState sessionStep(sessions);
        EXPECT_TRUE(sessionStep.Initialize({}).IsCompletedSuccessfully());
        // A new logger for each number, so the exact comparison below sees the lines of one login.
        auto lines = std::make_shared<RecordingLogger>();
        bootstrap::steps::LoginStep loginStep(login, sessions, attribution, lines);
        auto running = loginStep.Initialize({});

        // The login is already requested before a frame has run, and the request is read below, so
        // it must exist first.
        ASSERT_EQ(login->logins.size(), 1U);
        const auto& info = login->logins[0];
        EXPECT_EQ(info.IsFirstSession(), sessionNumber == 1);
        EXPECT_EQ(info.ExternalAnalyticsID(), attribution->GetAttributionId());
        // Without this check, two empty ids would also pass the comparison above.
        EXPECT_FALSE(info.ExternalAnalyticsID().empty());
        EXPECT_TRUE(info.Campaign().empty());
        EXPECT_TRUE(info.TrafficType().empty());
        // Unlike the session step, the login step waits for its answer.
        EXPECT_FALSE(running.IsCompleted());
        login->answer.TrySetResult(false);  // a failed login does not stop the start-up
        EXPECT_TRUE(running.IsCompletedSuccessfully());
        EXPECT_EQ(
            lines->TextsAt(LogLevel::Information),
            std::vector<std::string>{std::string("Logging in to the backend (first session: ") +
                                     (sessionNumber == 1 ? "true" : "false") + ")"});
        // For the answer false one warning is expected, and the information line above stays the
        // only one at its level.
        EXPECT_EQ(lines->TextsAt(LogLevel::Warning).size(), 1U) << "the failure is logged";
    }
}

// Needs no async fixture, because the step completes inside the call and no frame or clock is
// involved.
TEST(AdsStepTest, StartsTheAdsThenTheFacadeAndCompletesAtOnce) {
    auto log = std::make_shared<std::vector<std::string>>();
    tests::AdsStepRecording ads(log, "step");
    bootstrap::steps::AdsInitState step(ads.initializing, ads.facade);

    EXPECT_TRUE(step.Initialize({}).IsCompletedSuccessfully());

    // The facade comes last, after both entries of the ads start; swapping the two calls in the
    // step would change this order.
    EXPECT_EQ(*log, (std::vector<std::string>{"step ads", "step marketing", "step facade"}));
}

}  // namespace

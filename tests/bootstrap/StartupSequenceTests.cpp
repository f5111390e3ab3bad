// The shipped start-up sequence as the bootstrap installer registers it, run by the
// initialization state over recording doubles of everything its steps call and of the four
// bootstrap initializers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bootstrap/BootstrapInstaller.h"
#include "bootstrap/InitializationState.h"
#include "engine/async/NextFrame.h"
#include "engine/async/Scheduler.h"
#include "engine/container/DiContainer.h"
#include "main/root_state/ChangeRootStateNotifier.h"
#include "support/AdsStepDoubles.h"
#include "support/AsyncTestFixture.h"
#include "support/RecordingLogger.h"
#include "support/StepTestDoubles.h"

namespace quendle::bootstrap {
namespace {

using engine::async::CancellationToken;
using engine::async::Task;
using Log = std::vector<std::string>;

// The session number depends on whether `Initialize` has run: 0 before it, 1 after it. The login
// entry further down the log relies on this.
class RecordingSessions final : public utils::session_tracker::ISessionService {
public:
    explicit RecordingSessions(std::shared_ptr<Log> log) : _log(std::move(log)) {}
    // Returning 0 before the initialization makes a login that runs too early visible, since 0 is
    // not the number of a first session.
    int SessionNumber() const override { return _initialized ? 1 : 0; }
    std::chrono::system_clock::time_point SessionStartTime() const override { return {}; }
    void Initialize() override {
        _log->push_back("SessionState");
        _initialized = true;
    }

private:
    std::shared_ptr<Log> _log;
    bool _initialized = false;
};

class RecordingConsent final : public modules::consent::IConsentService {
public:
    explicit RecordingConsent(std::shared_ptr<Log> log) : _log(std::move(log)) {}
    // Inside this class the plain name means this method, so the type has to be written with its
    // namespace.
    modules::consent::ConsentStatus ConsentStatus() const override {
        return modules::consent::ConsentStatus::GatheredRequestAdsAllowed;
    }
    Task<modules::consent::ConsentStatus> TryShow(bool, CancellationToken) override {
        _log->push_back("GdprState");
        // `ConsentStatus()` is a call of the method above, not a default value of the type, so the
        // answer is the status that allows ads. The task is already complete and costs no frame.
        return Task<modules::consent::ConsentStatus>::FromResult(ConsentStatus());
    }
    void Reset() override {}

private:
    std::shared_ptr<Log> _log;
};

/// Answers the initialization on the next frame, as the SDK does.
class RecordingSocialSdk final : public sdk::social::ISocialSdk {
public:
    explicit RecordingSocialSdk(std::shared_ptr<Log> log) : _log(std::move(log)) {}
    bool IsInitialized() const override { return _initialized; }
    // The entry is written at the call, while the answer is posted to the scheduler. The social
    // step therefore really has to wait, and the steps after it run in a later frame.
    void Init(InitCompleted onInitComplete) override {
        _log->push_back("FacebookInitState");
        // The flag is set before the callback runs, so code that continues from the callback
        // already sees an initialized SDK. The lambda keeps a plain `this`, so the double must
        // still exist when the posted answer runs.
        std::function<void()> answer = [this, onInitComplete] {
            _initialized = true;
            onInitComplete();
        };
        engine::async::Scheduler::Current().Post(std::move(answer));
    }
    void ActivateApp() override {}

private:
    std::shared_ptr<Log> _log;
    bool _initialized = false;
};

class RecordingFirebaseSdk final : public sdk::firebase::IFirebaseSdk {
public:
    explicit RecordingFirebaseSdk(std::shared_ptr<Log> log) : _log(std::move(log)) {}
    // Answers inside the call, unlike the social double, so the sequence is tried with both
    // immediate and delayed callbacks.
    void CheckAndFixDependencies(DependenciesChecked onChecked) override {
        _log->push_back("FirebaseInitState");
        onChecked(sdk::firebase::DependencyStatus::Available);
    }
    void SetLogLevel(sdk::firebase::FirebaseLogLevel) override {}
    void SetCrashlyticsCollectionEnabled(bool) override {}
    // The handler is dropped and a fixed id returned: no device token ever arrives in these tests.
    std::uint64_t AddTokenReceivedHandler(TokenReceived) override { return 1; }
    void RemoveTokenReceivedHandler(std::uint64_t) override {}

private:
    std::shared_ptr<Log> _log;
};

// Has no callback and nothing to wait for; the entry alone shows when the step made its call.
class RecordingAppsflyer final : public modules::analytics::IAppsflyerService {
public:
    explicit RecordingAppsflyer(std::shared_ptr<Log> log) : _log(std::move(log)) {}
    void Init() override { _log->push_back("AppsflyerInitState"); }

private:
    std::shared_ptr<Log> _log;
};

// Leaves no entries in the log, because the expected sequence lists the steps and the attribution
// SDK is just something the login step asks for an id.
class QuietAttributionSdk final : public sdk::attribution::IAttributionSdk {
public:
    void Init(const std::optional<std::string>&, const std::optional<std::string>&,
              sdk::attribution::IAttributionConversionListener*) override {}
    void Start() override {}
    void SendEvent(std::string_view,
                   const std::optional<sdk::attribution::AttributionEventValues>&) override {}
    std::string GetAttributionId() override { return "attribution-id"; }
    void SetIsDebug(bool) override {}
    // Within this class the name stands for this method and hides the vector alias of the same
    // name.
    void Log(std::string_view, std::string_view) override {}
};

class RecordingLogin final : public modules::login_service::IQuendleLoginService {
public:
    explicit RecordingLogin(std::shared_ptr<Log> log) : _log(std::move(log)) {}
    Task<bool> Login(modules::login_service::LoginInfo info, CancellationToken) override {
        // Adds " first" when the login is marked as a first session. With the session double this
        // needs session number 1, so "LoginStep first" also proves that the session was
        // initialized before the login read it.
        _log->push_back(std::string("LoginStep") + (info.IsFirstSession() ? " first" : ""));
        return Task<bool>::FromResult(true);
    }
    void Flush() override {}

private:
    std::shared_ptr<Log> _log;
};

// Logs the fetch but not the initialization, so the remote configuration step appears once in the
// log, at the point where its defaults were already handed over.
class RecordingSegmentation final
    : public modules::remote_segmentation::IRemoteSegmentationInitialization<
          steps::RemoteConfigsInitState::Configs> {
public:
    explicit RecordingSegmentation(std::shared_ptr<Log> log) : _log(std::move(log)) {}
    // Returns a reference to a member, so the event lives as long as the double. Nothing here
    // raises it.
    engine::events::Event<modules::remote_segmentation::ConfigUpdateResult>& ConfigUpdated()
        override {
        return _updated;
    }
    Task<void> Initialize(steps::RemoteConfigsInitState::Configs) override {
        return Task<void>::CompletedTask();
    }
    Task<bool> Fetch(CancellationToken) override {
        _log->push_back("RemoteConfigsInitState");
        return Task<bool>::FromResult(true);
    }
    void Clear() override {}

private:
    std::shared_ptr<Log> _log;
    engine::events::Event<modules::remote_segmentation::ConfigUpdateResult> _updated;
};

/// Records its start, and ends a frame later, so that the four are seen to start before any
/// of them ends.
class RecordingBootstrap final : public abstractions::IBootstrapInitialize {
public:
    RecordingBootstrap(std::string name, std::shared_ptr<Log> log)
        : _name(std::move(name)), _log(std::move(log)) {}
    // Uses its members again after the wait, so the object must outlive the frame in which it was
    // started.
    Task<void> Initialize(CancellationToken token) override {
        _log->push_back(_name);
        // This gap makes the overlap visible. If the initializers ran one after another,
        // "UserDataBootstrap ended" would come before "AndroidAdsIdentifierProvider".
        co_await engine::async::NextFrame(token);
        _log->push_back(_name + " ended");
    }

private:
    std::string _name;
    std::shared_ptr<Log> _log;
};

// The initialization state needs a platform, but these tests check the sequence, so its calls
// leave no trace.
class QuietPlatform final : public engine::app::IApplicationPlatform {
public:
    void SetTargetFrameRate(int) override {}
    void SetMultiTouchEnabled(bool) override {}
    void SetBackgroundLoadingPriority(engine::app::BackgroundLoadingPriority) override {}
};

// Puts the real installer and the real steps into a container whose outside services are doubles.
// The doubles share one log, which makes the order across different services comparable.
class StartupSequenceTest : public engine::async::testing::AsyncTest {
protected:
    void SetUp() override {
        AsyncTest::SetUp();
        auto defaults = std::make_shared<common::config_service::DefaultRemoteConfigs>();
        // The remote configuration step fails when this asset is missing, and the start-up would
        // then end before the ads step.
        assets->defaults = defaults;
        container.Bind<utils::session_tracker::ISessionService>().FromInstance(
            std::make_shared<RecordingSessions>(log));
        container.Bind<modules::consent::IConsentService>().FromInstance(
            std::make_shared<RecordingConsent>(log));
        container.Bind<sdk::social::ISocialSdk>().FromInstance(
            std::make_shared<RecordingSocialSdk>(log));
        container.Bind<sdk::firebase::IFirebaseSdk>().FromInstance(
            std::make_shared<RecordingFirebaseSdk>(log));
        container.Bind<modules::analytics::IAppsflyerService>().FromInstance(
            std::make_shared<RecordingAppsflyer>(log));
        container.Bind<sdk::attribution::IAttributionSdk>().FromInstance(
            std::make_shared<QuietAttributionSdk>());
        container.Bind<modules::login_service::IQuendleLoginService>().FromInstance(
            std::make_shared<RecordingLogin>(log));
        container
            .Bind<modules::remote_segmentation::IRemoteSegmentationInitialization<
                steps::RemoteConfigsInitState::Configs>>()
            .FromInstance(std::make_shared<RecordingSegmentation>(log));
        container.Bind<common::asset_provider::IAssetProvider>().FromInstance(assets);
        container.Bind<common::storage::IStorage>().FromInstance(
            std::make_shared<tests::MemoryStorage>());
        container.Bind<logger::ILogger>().FromInstance(std::make_shared<tests::RecordingLogger>());
        container.Bind<engine::app::IApplicationPlatform>().FromInstance(
            std::make_shared<QuietPlatform>());
        container.Bind<modules::ads_service::AdsInitializingService>().FromInstance(
            ads.initializing);
        container.Bind<common::ads_facade::IAdsServiceFacade>().FromInstance(ads.facade);
        // The four names go under the same interface as separate instances. The expected log has
        // them start in this order, so changing the list here changes the expected result too.
        for (const char* name : {"UserDataBootstrap", "AndroidAdsIdentifierProvider",
                                 "GeneralConfigHandler", "AdsEventProviderBootstrap"}) {
            container.Bind<abstractions::IBootstrapInitialize>().FromInstance(
                std::make_shared<RecordingBootstrap>(name, log));
        }
        // One notifier is registered under both its class and its interface, so whichever type is
        // asked for, the request arrives at the object the test listens to.
        container.Bind<main::root_state::ChangeRootStateNotifier>()
            .As<main::root_state::IChangeRootStateNotifier>()
            .FromInstance(notifier);
        // Failures are not logged here. A failed start-up shows up as a log without "completed"
        // and, for the full run, in the check of `reported`.
        notifier->RequestedInitializationCompleted().Subscribe(
            [this] { log->push_back("completed"); });
        container.Bind<InitializationState>().AsTransient();
        // Brings in the shipped `InitialSequence`; the fixture itself binds no steps, so the tests
        // notice when a step is added, removed or moved.
        container.Install<BootstrapInstaller>();
    }

    void RunFramesUntilCompleted() {
        // Stops as soon as the last entry is "completed", and after 20 frames at the latest, so a
        // step that hangs gives a failed comparison and not an endless loop. The check for an
        // empty log must come first because `back` needs an element.
        for (int frame = 0; frame < 20 && (log->empty() || log->back() != "completed"); ++frame) {
            clock->Frame();
        }
    }

    // Must stay above `ads`: members are initialized in the order they are declared, and `ads`
    // takes this pointer.
    std::shared_ptr<Log> log = std::make_shared<Log>();
    // The second argument is the prefix of its entries, which gives "AdsInitState ads",
    // "AdsInitState marketing" and "AdsInitState facade".
    tests::AdsStepRecording ads{log, "AdsInitState"};
    std::shared_ptr<tests::FakeAssetProvider> assets = std::make_shared<tests::FakeAssetProvider>();
    std::shared_ptr<main::root_state::ChangeRootStateNotifier> notifier =
        std::make_shared<main::root_state::ChangeRootStateNotifier>();
    // Declared last and so destroyed first, while the log, the assets and the notifier that its
    // instances use still exist.
    engine::container::DiContainer container;
};

TEST_F(StartupSequenceTest, TheStepsRunInOrderThenTheBootstrapInitializersStartThenItCompletes) {
    auto state = container.Resolve<InitializationState>();
    // The entry is complete although the social SDK has not answered yet: the rest of the start-up
    // goes on in later frames.
    ASSERT_TRUE(state->OnEnter(CancellationToken{}).IsCompletedSuccessfully());

    RunFramesUntilCompleted();

    // Nineteen entries: seven steps with one each, three from the ads step, four starts, four ends
    // and the completion. All four starts stand before the first end, and "completed" waits for
    // the last end.
    EXPECT_EQ(
        *log,
        (Log{"SessionState", "GdprState", "FacebookInitState", "FirebaseInitState",
             "AppsflyerInitState", "LoginStep first", "RemoteConfigsInitState", "AdsInitState ads",
             "AdsInitState marketing", "AdsInitState facade", "UserDataBootstrap",
             "AndroidAdsIdentifierProvider", "GeneralConfigHandler", "AdsEventProviderBootstrap",
             "UserDataBootstrap ended", "AndroidAdsIdentifierProvider ended",
             "GeneralConfigHandler ended", "AdsEventProviderBootstrap ended", "completed"}));
    // One asset request in the whole start-up, the one for the built-in configuration.
    EXPECT_EQ(assets->requested, std::vector<std::string>{"DefaultRemoteConfigs"});
    EXPECT_TRUE(reported.empty());
}

TEST_F(StartupSequenceTest, EveryInitializationStateGetsNewStepsOfItsOwn) {
    const auto first = container.Resolve<InitialSequence>();
    const auto second = container.Resolve<InitialSequence>();
    // The loop uses the size of the first list to index the second, so the sizes have to match
    // before it starts.
    ASSERT_EQ(first->size(), second->size());
    for (std::size_t index = 0; index < first->size(); ++index) {
        // Compares addresses, not contents: the same position must hold two different objects. The
        // index is printed to show which step was shared.
        EXPECT_NE((*first)[index], (*second)[index]) << index;
    }
}

}  // namespace
}  // namespace quendle::bootstrap

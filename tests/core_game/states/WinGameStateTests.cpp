// The win state's "NEXT LEVEL": the interstitial the game configuration allows after the win
// screen comes first, then the next level is asked for.

#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/config_service/InterstitialPlacement.h"
#include "common/localization/StringTableDatabase.h"
#include "core_game/screen/GameViewComponents.h"
#include "core_game/sound/ISoundPlayer.h"
#include "core_game/states/WinGameState.h"
#include "core_game/user/UserDataProvider.h"
#include "engine/layout/ComponentRegistry.h"
#include "main/root_state/ChangeRootStateNotifier.h"
#include "main/root_state/WinStatePayload.h"
#include "modules/analytics/IAnalyticsService.h"
#include "modules/analytics/LevelAnalytics.h"
#include "support/FakeDevice.h"
#include "support/InterstitialTestDoubles.h"
#include "support/MemoryStorage.h"
#include "support/RecordingLogger.h"
#include "support/ScreenAssetsTest.h"

namespace quendle::core_game::states {
namespace {

using common::config_service::InterstitialPlacement;
using engine::async::CancellationToken;

// Stands in for the audio device: it reports every sound as not played.
class NoSounds final : public sound::ISoundPlayer {
public:
    bool Play(sound::GameSound) override { return false; }
};

class NoAnalytics final : public modules::analytics::IAnalyticsService {
public:
    void Init() override {}
    void SendEvent(std::string_view, const modules::analytics::AnalyticsParameters*,
                   modules::analytics::AnalyticsType) override {}
};

// Runs a real WinGameState on recording doubles for ads, placement rules and logging. A test sets
// up the doubles, calls Enter, taps the button and then reads what was recorded. Level requests
// come back through the notifier and end up in requestedLevels.
class WinGameStateTest : public quendle::testing::ScreenAssetsTest {
protected:
    void SetUp() override {
        ScreenAssetsTest::SetUp();
        // A function-local static is initialised once per process, so the components enter the
        // global registry a single time although SetUp runs before every test.
        static const bool registered = [] {
            screen::RegisterGameViewComponents(engine::layout::ComponentRegistry::Global());
            return true;
        }();
        (void)registered;
        // The lambda captures the fixture, so the subscription has to end before the fixture's
        // data does. Keeping the handle in coreGame ties the two together.
        coreGame = notifier->RequestedCoreGame().SubscribeScoped(
            [this](const main::root_state::CoreStatePayload& payload) {
                requestedLevels.push_back(payload.LevelNumber());
            });
    }

    void TearDown() override {
        // A test may already have dropped the state, hence the check. The state goes first, then
        // one more frame runs while the scene still exists, and the base class tears down last.
        if (state) {
            state->Dispose();
            state.reset();
        }
        Frame();
        ScreenAssetsTest::TearDown();
    }

    /// The win of level 2 (0-based), the progress already moved on to level 3.
    void Enter() {
        user::UserData data;
        data.NumberOfNextLevel = 3;
        progress->Initialize(data);
        // The event system is passed through the aliasing constructor with an empty owner: the
        // pointer refers to the fixture's object without owning it, so releasing the state never
        // deletes it.
        state = std::make_shared<WinGameState>(
            NewAssetProvider(), mainCanvasContainer, notifier, progress, ads, rules,
            std::make_shared<modules::analytics::LevelAnalytics>(std::make_shared<NoAnalytics>()),
            logger, std::make_shared<NoSounds>(),
            std::make_shared<common::localization::StringTableDatabase>(
                NewAssetProvider(), std::make_shared<tests::FakeDevice>(), logger),
            std::shared_ptr<engine::ui::EventSystem>(std::shared_ptr<void>(), events.get()));
        auto enter = state->OnEnter(main::root_state::WinStatePayload(2, 40, "2,7,6,9,!5,1,4,3,8"),
                                    CancellationToken::None());
        // Entering is asynchronous and needs frames to finish, so they are pumped until the task
        // completes. The screen can be tapped only after that. The ASSERT macros return from the
        // function, which is why Enter returns void.
        ASSERT_TRUE(FramesUntil([&] { return enter.IsCompleted(); }));
        ASSERT_FALSE(enter.IsFaulted());
        ASSERT_NE(state->Screen(), nullptr);
    }

    /// The texts of the lines at Error and above, in order.
    std::vector<std::string> ErrorTexts() const {
        std::vector<std::string> texts;
        for (const auto& line : logger->Lines()) {
            if (line.level >= logger::LogLevel::Error) {
                texts.push_back(line.Text());
            }
        }
        return texts;
    }

    // Needs a finished Enter, as it reads the screen. The short advance gives the routine started
    // by the tap time to run up to its next wait.
    void TapNextLevel() {
        Tap(state->Screen()->nextLevelButton.Get()->GetNode());
        Advance(0.1);
    }

    std::shared_ptr<main::root_state::ChangeRootStateNotifier> notifier =
        std::make_shared<main::root_state::ChangeRootStateNotifier>();
    std::shared_ptr<user::UserDataProvider> progress =
        std::make_shared<user::UserDataProvider>(std::make_shared<tests::MemoryStorage>());
    std::shared_ptr<quendle::testing::RecordingAdsFacade> ads =
        std::make_shared<quendle::testing::RecordingAdsFacade>();
    std::shared_ptr<quendle::testing::PlacementRules> rules =
        std::make_shared<quendle::testing::PlacementRules>();
    std::shared_ptr<tests::RecordingLogger> logger = std::make_shared<tests::RecordingLogger>();
    std::shared_ptr<WinGameState> state;
    std::vector<int> requestedLevels;
    // Declared after requestedLevels on purpose: members are destroyed in reverse order, so the
    // subscription ends while the vector it fills is still alive.
    engine::events::ScopedSubscription coreGame;
};

TEST_F(WinGameStateTest, TheInterstitialAfterTheWinScreenIsShownBeforeTheNextLevelIsAskedFor) {
    rules->allowed = {InterstitialPlacement::AfterWinScreen};
    // The show stays pending until the test completes shownInterstitial itself, which makes the
    // time during the ad observable.
    ads->holdInterstitials = true;
    Enter();
    TapNextLevel();
    // The second tap lands while the first show is still pending. It must neither ask the rules
    // again nor start another ad.
    TapNextLevel();
    ASSERT_EQ(rules->asked.size(), 1U) << "one routine however often the button is tapped";
    // The rules are asked about level 3, the next one, and not about level 2 that was just won.
    // The ad request below carries the same number as text.
    EXPECT_EQ(rules->asked[0], std::make_pair(InterstitialPlacement::AfterWinScreen, 3));
    ASSERT_EQ(ads->interstitials.size(), 1U);
    EXPECT_EQ(ads->interstitials[0].Placement(), WinGameState::InterstitialPlacementWinScreen);
    EXPECT_EQ(ads->interstitials[0].LevelId(), "3");
    EXPECT_TRUE(requestedLevels.empty()) << "the next level waits for the ad";
    // The whole list is compared, so an added, missing or reordered Debug line fails here too.
    EXPECT_EQ(logger->TextsAt(logger::LogLevel::Debug),
              (std::vector<std::string>{
                  "Try show interstitial for placement AfterWinScreen for level 3",
                  "Start show interstitial for placement AfterWinScreen for level 3"}));

    // False is a show that ended without success. The player must still get the next level, so the
    // request is expected now and not a moment earlier.
    ads->shownInterstitial->TrySetResult(false);
    Advance(0.1);
    EXPECT_EQ(requestedLevels, std::vector<int>{3});
    EXPECT_EQ(rules->countdowns, 1) << "an attempt starts the cooldown whatever its outcome";
    // The streamed message is evaluated only when the expectation fails, so front() is never
    // called on an empty list.
    EXPECT_TRUE(reported.empty()) << reported.front();
}

TEST_F(WinGameStateTest, ARefusedPlacementGoesStraightOnAndAFailedShowIsLoggedAndGoesOn) {
    // No placement has been allowed yet, so the rules refuse: no ad is requested, no cooldown
    // starts and level 3 is asked for within the same tap.
    Enter();
    TapNextLevel();
    EXPECT_TRUE(ads->interstitials.empty());
    EXPECT_EQ(requestedLevels, std::vector<int>{3});
    EXPECT_EQ(rules->countdowns, 0);

    // The second visit reuses the fixture. The old state is disposed before Enter replaces it, and
    // the recorded levels are cleared so that the 3 expected below can come only from the new
    // visit.
    state->Dispose();
    requestedLevels.clear();
    rules->allowed = {InterstitialPlacement::AfterWinScreen};
    ads->holdInterstitials = true;
    Enter();
    TapNextLevel();
    // The show now ends with an exception. It has to surface as a single Error line carrying the
    // exception's text, while the level request goes out as usual.
    ads->shownInterstitial->TrySetException(
        std::make_exception_ptr(std::runtime_error("display failed")));
    Advance(0.1);
    EXPECT_EQ(requestedLevels, std::vector<int>{3});
    const auto errors = ErrorTexts();
    ASSERT_EQ(errors.size(), 1U);
    EXPECT_NE(errors[0].find("display failed"), std::string::npos) << errors[0];
    EXPECT_TRUE(reported.empty()) << reported.front();
}

TEST_F(WinGameStateTest, AStateGoneWhileTheAdShowsAsksForNoLevel) {
    rules->allowed = {InterstitialPlacement::AfterWinScreen};
    ads->holdInterstitials = true;
    Enter();
    TapNextLevel();
    // The order matters: the state is disposed and released while the ad is pending, and the show
    // succeeds afterwards. The waiting routine then has to start the cooldown without asking for a
    // level or reporting an error.
    state->Dispose();
    state.reset();
    ads->shownInterstitial->TrySetResult(true);
    Advance(0.1);
    EXPECT_TRUE(requestedLevels.empty());
    EXPECT_EQ(rules->countdowns, 1) << "the ad was shown: the cooldown starts all the same";
    EXPECT_TRUE(reported.empty()) << reported.front();
}

}  // namespace
}  // namespace quendle::core_game::states

/*
 * Runs the main menu state on a test scene and checks what it asks of the rest of the game. The
 * fixture binds test doubles and a real notifier into the container, and Enter seeds the stored
 * progress before it resolves and enters a state. Taps and keys then reach the menu's handlers,
 * and the resulting requests come back through notifier subscriptions into lists that the tests
 * compare. Ads can be held open, so a test decides when and how a show ends. A state must be
 * disposed before the next one is entered.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/config_service/IGeneralConfigHandler.h"
#include "common/generic_popup/GenericPopup.h"
#include "core_game/user/UserDataProvider.h"
#include "engine/type_name/EnumName.h"
#include "engine/ui/Button.h"
#include "main/root_state/ChangeRootStateNotifier.h"
#include "menu/MainMenuState.h"
#include "menu/MenuInstaller.h"
#include "settings/screens/SettingsScreen.h"
#include "support/InterstitialTestDoubles.h"
#include "support/MemoryStorage.h"
#include "support/SettingsTestScene.h"

namespace quendle::menu {
namespace {

namespace fs = std::filesystem;
using engine::async::CancellationToken;

using testing::PlacementRules;

class MainMenuStateTest : public quendle::testing::SettingsContainerTest {
protected:
    // The base set-up comes first, since the bindings go into its container. The subscriptions
    // stand in for the root state machine: they only record the requests, so no level really
    // starts and the menu stays in place after a tap.
    void SetUp() override {
        SettingsContainerTest::SetUp();
        container->Bind<main::root_state::IChangeRootStateNotifier>().FromInstance(notifier);
        container->Bind<core_game::user::IUserDataProvider>().FromInstance(progress);
        container->Bind<common::ads_facade::IAdsServiceFacade>().FromInstance(ads);
        container->Bind<common::config_service::IGeneralConfigHandler>().FromInstance(rules);
        container->Install<MenuInstaller>();
        coreGame = notifier->RequestedCoreGame().SubscribeScoped(
            [this](const main::root_state::CoreStatePayload& payload) {
                // Both lists grow together, one entry per request. A test that enters the menu
                // again clears what it has already checked, so that later comparisons see only new
                // requests.
                requestedLevels.push_back(payload.LevelNumber());
                requestedEndless.push_back(payload.Endless());
            });
        deletion = notifier->RequestedUserDeletion().SubscribeScoped([this] { ++deletions; });
    }

    void TearDown() override {
        // The state is disposed before the base class takes down the scene and container it was
        // built from. Tests that dispose it themselves and want no second Dispose here also reset
        // the pointer.
        if (state) {
            state->Dispose();
            state.reset();
        }
        SettingsContainerTest::TearDown();
    }

    // `nextLevel` is the zero-based stored level: 0 gives the new player's menu, a higher number
    // the returning player's. The progress is seeded before the state is resolved and entered,
    // because the menu picks its button group and texts from it. Entering is asynchronous, so
    // frames are run until it completes, and a fault shows the first reported message.
    void Enter(int nextLevel) {
        core_game::user::UserData data;
        data.NumberOfNextLevel = nextLevel;
        progress->Initialize(data);
        state = container->Resolve<MainMenuState>();
        auto enter = state->OnEnter(CancellationToken::None());
        ASSERT_TRUE(FramesUntil([&] { return enter.IsCompleted(); }));
        ASSERT_FALSE(enter.IsFaulted()) << (reported.empty() ? "" : reported.front());
        Advance(0.1);
    }

    // Paths start below the main canvas node. A wrong path throws with its name, which fails the
    // test with a readable message instead of a null dereference.
    engine::scene::Node& Node(const std::string& path) const {
        engine::scene::Node* node = mainCanvas->GetNode().Find(path);
        if (node == nullptr) {
            throw std::logic_error("no node " + path);
        }
        return *node;
    }

    // The 0.4 s after the tap lets page and popup changes and the click's asynchronous work run on
    // before the test looks at the result.
    void TapAndSettle(const std::string& path) {
        Tap(Node(path));
        Advance(0.4);
    }

    std::shared_ptr<main::root_state::ChangeRootStateNotifier> notifier =
        std::make_shared<main::root_state::ChangeRootStateNotifier>();
    std::shared_ptr<tests::MemoryStorage> storage = std::make_shared<tests::MemoryStorage>();
    std::shared_ptr<testing::RecordingAdsFacade> ads =
        std::make_shared<testing::RecordingAdsFacade>();
    std::shared_ptr<PlacementRules> rules = std::make_shared<PlacementRules>();
    // Built from `storage`, which must therefore stay declared above it. Tests count the writes on
    // that storage to see when progress is saved.
    std::shared_ptr<core_game::user::UserDataProvider> progress =
        std::make_shared<core_game::user::UserDataProvider>(storage);
    std::shared_ptr<MainMenuState> state;
    std::vector<int> requestedLevels;
    std::vector<bool> requestedEndless;
    int deletions = 0;
    // Declared after the lists and the counter their callbacks write to, so the subscriptions are
    // released first on destruction.
    engine::events::ScopedSubscription coreGame;
    engine::events::ScopedSubscription deletion;
};

const std::string kMenu = "Container/MainMenu/";
const std::string kSettingsMain = "ForegroundContainer/SettingsMain/";

TEST_F(MainMenuStateTest, ANewPlayerSeesTheStartGroupAndStartsTheFirstLevel) {
    Enter(0);
    const MenuCanvas& menu = *state->Menu();
    EXPECT_TRUE(menu.StartPlayerContainer().IsEnabled());
    EXPECT_FALSE(menu.ContinuePlayerContainer().IsEnabled());
    EXPECT_EQ(menu.startButtonText->Text(), "PLAY");
    TapAndSettle(kMenu + "StartGroup/Start");
    TapAndSettle(kMenu + "StartGroup/Start");
    EXPECT_EQ(requestedLevels, std::vector<int>{0})
        << "a second tap during the change does nothing";
}

// The stored number 4 is shown to the player as level 5, while the request still carries 4.
TEST_F(MainMenuStateTest, AReturningPlayerSeesContinueNamingTheLevel) {
    Enter(4);
    const MenuCanvas& menu = *state->Menu();
    EXPECT_FALSE(menu.StartPlayerContainer().IsEnabled());
    EXPECT_TRUE(menu.ContinuePlayerContainer().IsEnabled());
    EXPECT_EQ(menu.continueButtonText->Text(), "CONTINUE LEVEL 5");
    TapAndSettle(kMenu + "ContinueGroup/Continue");
    EXPECT_EQ(requestedLevels, std::vector<int>{4});
}

// Each round enters the menu twice for the same player: first the button is tapped and the key
// must add nothing, then the key is used alone. Going through 0 and 4 covers both button groups.
TEST_F(MainMenuStateTest, TheEndlessButtonOrTheKeyEAsksForTheEndlessModeForEveryPlayer) {
    for (const int nextLevel : {0, 4}) {
        SCOPED_TRACE(nextLevel);
        Enter(nextLevel);
        EXPECT_EQ(state->Menu()->endlessButtonText->Text(), "ENDLESS");
        TapAndSettle(kMenu + "Endless");
        events->KeyDown(engine::ui::KeyEvent{SDLK_e});
        ASSERT_EQ(requestedEndless, std::vector<bool>{true}) << "one request, the buttons let go";
        EXPECT_TRUE(ads->interstitials.empty());
        // Only disposed here, since the next Enter replaces the pointer. At the end of the round
        // it is reset as well, so TearDown does not dispose the last state again.
        state->Dispose();
        requestedEndless.clear();
        requestedLevels.clear();

        Enter(nextLevel);
        // Restart belongs to the continue group, which a new player with level 0 does not see, so
        // the question can only be opened for the other round.
        if (nextLevel != 0) {
            // The restart question holds the key back until it is answered.
            TapAndSettle(kMenu + "ContinueGroup/Restart");
            events->KeyDown(engine::ui::KeyEvent{SDLK_e});
            EXPECT_TRUE(requestedEndless.empty());
            TapAndSettle("PopupContainer/RestartPopup/Panel/No");
        }
        // For the returning player this also proves that answering No gives the key back to the
        // menu.
        events->KeyDown(engine::ui::KeyEvent{SDLK_e});
        EXPECT_EQ(requestedEndless, std::vector<bool>{true});
        state->Dispose();
        state.reset();
        requestedEndless.clear();
        requestedLevels.clear();
    }
}

using common::config_service::InterstitialPlacement;

// One way to start a level from the menu. `nextLevel` must fit the button, because it decides
// which group is enabled: 0 for the start group, above 0 for the continue group. `button` is a
// path below `kMenu`.
struct PlayButton {
    int nextLevel;
    const char* button;
    InterstitialPlacement placement;
};

// Adds parameters to the shared fixture through WithParamInterface, so the plain TEST_F cases on
// the base class stay free of them.
class MenuInterstitialTest : public MainMenuStateTest,
                             public ::testing::WithParamInterface<PlayButton> {};

TEST_P(MenuInterstitialTest, TheAllowedInterstitialIsShownForTheStoredLevelBeforeTheLevelStarts) {
    const PlayButton& play = GetParam();
    rules->allowed = {play.placement};
    // Keeps the show pending until the test completes `shownInterstitial`, which makes the time
    // between the tap and the end of the ad observable.
    ads->holdInterstitials = true;
    Enter(play.nextLevel);
    TapAndSettle(kMenu + play.button);
    ASSERT_EQ(rules->asked.size(), 1U);
    // The rules are asked once, with the stored level as it is: 5 for the continue case, not the 6
    // a player would read. The ad request carries the same number as text.
    EXPECT_EQ(rules->asked[0], std::make_pair(play.placement, play.nextLevel));
    ASSERT_EQ(ads->interstitials.size(), 1U);
    EXPECT_EQ(ads->interstitials[0].Placement(), MainMenuState::OnMainPlacementInter);
    EXPECT_EQ(ads->interstitials[0].LevelId(), std::to_string(play.nextLevel));
    EXPECT_TRUE(requestedLevels.empty()) << "the level waits for the ad";
    // The cooldown has not started while the ad is still up; it goes to 1 only after the result
    // arrives below.
    EXPECT_EQ(rules->countdowns, 0);

    ads->shownInterstitial->TrySetResult(true);
    Advance(0.1);
    EXPECT_EQ(requestedLevels, std::vector<int>{play.nextLevel});
    EXPECT_EQ(rules->countdowns, 1);
    // GoogleTest evaluates the streamed message only when the check fails, and then `reported` has
    // a first element, so `front()` is not called on an empty list.
    EXPECT_TRUE(reported.empty()) << reported.front();
}

// Covers the two ways to reach the level without a completed ad. First no placement is allowed, so
// the request follows the tap directly and no cooldown starts; then the ad is shown but ends in an
// exception.
TEST_P(MenuInterstitialTest, ARefusedPlacementShowsNothingAndAFailedShowStillStartsTheLevel) {
    const PlayButton& play = GetParam();
    Enter(play.nextLevel);
    TapAndSettle(kMenu + play.button);
    EXPECT_TRUE(ads->interstitials.empty());
    EXPECT_EQ(requestedLevels, std::vector<int>{play.nextLevel});
    EXPECT_EQ(rules->countdowns, 0);

    // Back in the menu with the placement allowed, and the ad fails while showing.
    state->Dispose();
    requestedLevels.clear();
    rules->allowed = {play.placement};
    ads->holdInterstitials = true;
    Enter(play.nextLevel);
    TapAndSettle(kMenu + play.button);
    ASSERT_EQ(ads->interstitials.size(), 1U);
    ads->shownInterstitial->TrySetException(
        std::make_exception_ptr(std::runtime_error("the ad could not be displayed")));
    Advance(0.1);
    EXPECT_EQ(requestedLevels, std::vector<int>{play.nextLevel});
    // The exception has to be handled inside the menu. If it escaped as an unobserved failure it
    // would appear here, even though the level was requested.
    EXPECT_TRUE(reported.empty()) << reported.front();
}

INSTANTIATE_TEST_SUITE_P(
    StartAndContinue, MenuInterstitialTest,
    ::testing::Values(PlayButton{0, "StartGroup/Start", InterstitialPlacement::OnStart},
                      PlayButton{5, "ContinueGroup/Continue", InterstitialPlacement::OnContinue}),
    [](const auto& info) {
        // The enumerator names become the suffixes of the test names. GoogleTest needs them to be
        // unique, so two parameters with the same placement would clash.
        return std::string(engine::type_name::EnumName(info.param.placement));
    });

// The ad outlives the menu that asked for it. Its completion must not lead to a level request from
// a disposed state, yet the step that starts the cooldown must still run.
TEST_F(MainMenuStateTest, AMenuGoneWhileItsInterstitialShowsAsksForNoLevel) {
    rules->allowed = {InterstitialPlacement::OnContinue};
    ads->holdInterstitials = true;
    Enter(5);
    TapAndSettle(kMenu + "ContinueGroup/Continue");
    state->Dispose();
    state.reset();
    ads->shownInterstitial->TrySetResult(true);
    Advance(0.1);
    EXPECT_TRUE(requestedLevels.empty());
    EXPECT_EQ(rules->countdowns, 1) << "the ad was shown: the cooldown starts all the same";
    EXPECT_TRUE(reported.empty()) << reported.front();
}

TEST_F(MainMenuStateTest, SettingsClosedWithoutAChoiceLeaveTheMenuButtonsWorking) {
    Enter(2);
    TapAndSettle(kMenu + "Settings");
    ASSERT_TRUE(Node(kSettingsMain).GetComponent<settings::screens::SettingsScreen>()->IsShown());
    // The menu's buttons are disconnected while the area is open.
    Node(kMenu + "ContinueGroup/Continue").GetComponent<engine::ui::Button>()->OnClick.Raise();
    // The click event was raised directly rather than by a tap, so the empty list cannot be
    // explained by the settings page covering the button: the menu's own handler must be
    // disconnected.
    EXPECT_TRUE(requestedLevels.empty());
    TapAndSettle(kSettingsMain + "Header/Back");
    TapAndSettle(kMenu + "ContinueGroup/Continue");
    EXPECT_EQ(requestedLevels, std::vector<int>{2});
}

// The request carries level 0 while the stored level stays 3, so playing the tutorial does not
// cost a returning player any progress.
TEST_F(MainMenuStateTest, HowToPlayStartsLevelZeroWithoutChangingTheProgress) {
    Enter(3);
    TapAndSettle(kMenu + "Settings");
    TapAndSettle(kSettingsMain + "Card/Rows/HowToPlay");
    EXPECT_EQ(requestedLevels, std::vector<int>{0});
    EXPECT_EQ(progress->NumberOfNextLevel(), 3);
}

// Walks from the settings through the about page to the privacy page, and confirms in the popup.
// The deletion is counted once, and leaving the menu this way requests no level.
TEST_F(MainMenuStateTest, ConfirmedDeletionAsksForTheUserDataDeletion) {
    Enter(3);
    TapAndSettle(kMenu + "Settings");
    TapAndSettle(kSettingsMain + "Card/Rows/About");
    TapAndSettle("ForegroundContainer/SettingsAbout/Card/Rows/PrivacySettings");
    TapAndSettle("ForegroundContainer/SettingsPrivacy/Card/Rows/DeleteData");
    TapAndSettle("PopupContainer/DeleteMyDataPopup/Panel/Yes");
    EXPECT_EQ(deletions, 1);
    EXPECT_TRUE(requestedLevels.empty());
}

TEST_F(MainMenuStateTest, RestartAsksFirstThenStartsTheStoredLevelAgain) {
    Enter(6);
    // Fetched before Restart is tapped, so the popup must already exist once the menu is entered.
    // The reference is valid only as long as the state keeps its popup.
    const auto& popup =
        *Node("PopupContainer/RestartPopup").GetComponent<common::generic_popup::GenericPopup>();
    EXPECT_EQ(popup.descriptionText->Text(),
              "Are you sure you want to restart? The level starts over from the beginning.");
    TapAndSettle(kMenu + "ContinueGroup/Restart");
    EXPECT_TRUE(popup.IsShown());
    EXPECT_TRUE(requestedLevels.empty());
    // Taken just before Yes, so the difference counts only the writes caused by the answer and
    // none from entering the menu or opening the popup.
    const int writesBefore = storage->writes;
    TapAndSettle("PopupContainer/RestartPopup/Panel/Yes");
    EXPECT_EQ(requestedLevels, std::vector<int>{6});
    EXPECT_EQ(storage->writes, writesBefore + 1) << "the progress is saved, not reset";
    EXPECT_EQ(progress->NumberOfNextLevel(), 6);
}

TEST_F(MainMenuStateTest, DisposingReleasesTheMenuThePopupAndTheSettingsArea) {
    Enter(1);
    state->Dispose();
    state.reset();
    // A frame is run before the counts are read, so removals carried out during a frame are
    // included.
    Frame();
    EXPECT_EQ(mainCanvas->Container().ChildCount(), 0u);
    EXPECT_EQ(mainCanvas->ForegroundContainer().ChildCount(), 0u);
    EXPECT_EQ(mainCanvas->PopupContainer().ChildCount(), 0u);
    // The instance container is resolved from the fixture's container and outlives the state, so
    // it must be emptied on disposal; otherwise it would keep pointing to a menu that is gone.
    EXPECT_EQ(
        container->Resolve<utils::instance_container::IInstanceContainer<MenuCanvas>>()->Instance(),
        nullptr);
}

}  // namespace
}  // namespace quendle::menu

// The game state over a small catalogue of one level per board size, on a manual frame clock
// and a manual wall clock: what a won level reports and stores, the tutorial shown once per
// size, and the in-level deletion of the progress. A won level is played with taps on the
// screen's own keys, as a player plays it.

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/localization/StringTableDatabase.h"
#include "core_game/endless/EndlessProgressStore.h"
#include "core_game/endless/IEndlessLevelSource.h"
#include "core_game/screen/GameViewComponents.h"
#include "core_game/screen/KeyboardButton.h"
#include "core_game/sound/ISoundPlayer.h"
#include "core_game/states/CoreGameState.h"
#include "core_game/states/WinGameState.h"
#include "core_game/statistics/StatisticsService.h"
#include "core_game/user/UserDataProvider.h"
#include "engine/layout/ComponentRegistry.h"
#include "main/root_state/ChangeRootStateNotifier.h"
#include "modules/analytics/IAnalyticsService.h"
#include "modules/analytics/LevelAnalytics.h"
#include "support/AdsFakes.h"
#include "support/FakeDevice.h"
#include "support/FakeThemeService.h"
#include "support/InterstitialTestDoubles.h"
#include "support/MemoryStorage.h"
#include "support/RecordingLogger.h"
#include "support/ScreenAssetsTest.h"
#include "support/SettingsTestScene.h"
#include "support/TempFolder.h"
#include "utils/time/ManualUtcClock.h"

namespace quendle::core_game::states {
namespace {

using engine::async::CancellationToken;
using engine::async::Task;
using modules::analytics::AnalyticsParameters;

// One level of each size; the 5x5 one is the last.
const std::vector<std::string> kLevels = {
    "2,7,6,9,!5,1,4,3,8",
    "!16,3,2,13,5,10,11,8,9,6,!7,12,4,15,14,!1",
    "!17,24,1,8,15,23,!5,7,14,16,4,6,!13,20,22,10,12,19,!21,3,11,18,25,2,9",
};

// Answers false, as the real player does with sound off, so the states under test must work
// without a sound being played.
class NoSounds final : public sound::ISoundPlayer {
public:
    bool Play(sound::GameSound) override { return false; }
};

/// Endless levels 1 and 2 are the catalogue's 3x3 and 4x4 levels; what is prepared is noted.
class FixedEndlessLevels final : public endless::IEndlessLevelSource {
public:
    // The index is noted before the lookup, so a request for a level other than 1 or 2 is still
    // recorded when at() throws.
    Task<std::string> Level(int index, CancellationToken) override {
        asked.push_back(index);
        co_return levels.at(index);
    }
    // Nothing is looked up here, so preparing level 3, which the map does not hold, is fine.
    void Prepare(int index) override { prepared.push_back(index); }

    // Endless indices start at 1 and catalogue indices at 0, hence level 1 is kLevels[0].
    std::map<int, std::string> levels = {{1, kLevels[0]}, {2, kLevels[1]}};
    std::vector<int> asked;
    std::vector<int> prepared;
};

using quendle::tests::MemoryStorage;
using quendle::tests::RecordingLogger;

// Name and parameters arrive as a view and a pointer, so both are copied for a test to read after
// the call has returned.
class RecordingAnalytics final : public modules::analytics::IAnalyticsService {
public:
    struct Sent {
        std::string name;
        AnalyticsParameters parameters;
    };
    void Init() override {}
    void SendEvent(std::string_view name, const AnalyticsParameters* parameters,
                   modules::analytics::AnalyticsType) override {
        // A null pointer is recorded as an empty parameter set.
        sent.push_back({std::string(name), parameters ? *parameters : AnalyticsParameters()});
    }
    std::vector<Sent> sent;
};

// The ordered JSON type keeps the keys as inserted, so the result can be compared with the stored
// text character by character. It writes an empty hint object, which makes it fit only for
// progress without counted hints; the hint test spells out its own text.
std::string StoredJson(bool tutorial3x3, bool tutorial4x4, bool tutorial5x5, int nextLevel) {
    nlohmann::ordered_json json;
    json["NumberOfNextLevel"] = nextLevel;
    json["ShowedTutorial3x3"] = tutorial3x3;
    json["ShowedTutorial4x4"] = tutorial4x4;
    json["ShowedTutorial5x5"] = tutorial5x5;
    json["HintsUsed"] = nlohmann::ordered_json::object();
    return json.dump();
}

/// A win request as the root controller would get it, and the game time it came at.
struct WinRequest {
    main::root_state::WinStatePayload payload;
    double at = 0.0;
};

// Owns the services the game state and the win state share, so a state entered later sees what an
// earlier one stored. A test calls StartWith, EnterLevel, SolveLevel and EnterWinState in that
// order and stops where its question is answered. The notifier's requests are not carried out;
// they are written down in `wins` and `games`, and the test itself enters the next state.
class LevelFlowTest : public quendle::testing::ScreenAssetsTest {
protected:
    void SetUp() override {
        ScreenAssetsTest::SetUp();
        // The registry is global while a fixture is built for each test, so a static initializer
        // does the registration once per process.
        static const bool registered = [] {
            screen::RegisterGameViewComponents(engine::layout::ComponentRegistry::Global());
            return true;
        }();
        (void)registered;
        // The shipped screens (with the layouts they instance and the theme) and their links
        // over the small catalogue.
        const auto shipped = std::filesystem::path(QUENDLE_SOURCE_DIR) / "assets";
        for (const char* folder : {"layouts", "themes"}) {
            std::filesystem::copy(shipped / folder, assets.Path() / folder,
                                  std::filesystem::copy_options::recursive);
        }
        for (const char* language : {"English", "French", "German", "Russian", "Spanish"}) {
            const std::string table = std::string("Strings.") + language + ".json";
            std::filesystem::copy_file(shipped / table, assets.Path() / table);
        }
        std::filesystem::create_directories(assets.Path() / "configs");
        std::filesystem::copy_file(shipped / "configs/LegalLinks.json",
                                   assets.Path() / "configs/LegalLinks.json");
        // Written after the shipped files are copied. The levels here replace the shipped
        // catalogue, so level numbers 0, 1 and 2 mean board sizes 3, 4 and 5.
        assets.Write("Levels.json", nlohmann::json{{"levels", kLevels}}.dump());
        // Created when the files are in place. A test that rewrites Levels.json makes a new
        // catalogue before it enters a level.
        catalog = std::make_shared<engine::assets::AssetCatalog>(assets.Path());

        subscriptions.push_back(notifier->RequestedWinGame().SubscribeScoped(
            [this](const main::root_state::WinStatePayload& payload) {
                // Stamped with the frame clock, the same one SolveLevel uses for `winLevelAt`, so
                // the two can be subtracted.
                wins.push_back({payload, time});
            }));
        subscriptions.push_back(notifier->RequestedCoreGame().SubscribeScoped(
            [this](const main::root_state::CoreStatePayload& payload) {
                games.push_back(payload.LevelNumber());
                requestedEndless.push_back(payload.Endless());
                // A copy of the saved progress at the moment of the request. It shows whether the
                // save came before the request, which a look at the storage afterwards could not
                // tell.
                storedAtGameRequest = storage->values["UserData"];
            }));
    }

    // The states are disposed while the scene and event system they were given still exist. A
    // frame then runs before the base class takes those down, the same pause StartEntry and
    // EnterWinState leave after a disposal.
    void TearDown() override {
        if (gameState) {
            gameState->Dispose();
            gameState.reset();
        }
        if (winState) {
            winState->Dispose();
            winState.reset();
        }
        Frame();
        ScreenAssetsTest::TearDown();
    }

    // Must run before a level is entered. It hands the data straight to the provider; TutorialTest
    // counts one write in all, the one for its flag, so nothing may be saved here. With
    // `tutorialsSeen` true the tutorial popup stays away and the keys can be tapped at once.
    void StartWith(int nextLevel, bool tutorialsSeen) {
        user::UserData data;
        data.NumberOfNextLevel = nextLevel;
        data.ShowedTutorial3x3 = data.ShowedTutorial4x4 = data.ShowedTutorial5x5 = tutorialsSeen;
        progress->Initialize(data);
    }

    // Built anew for each state from the current device, so a test that wants another language
    // sets it on the device before entering.
    std::shared_ptr<common::localization::StringTableDatabase> Strings() {
        return std::make_shared<common::localization::StringTableDatabase>(
            NewAssetProvider(), device, std::make_shared<RecordingLogger>(logger::LogLevel::None));
    }

    /// A fresh game state, the previous one disposed, whose entry for `levelNumber` (-1: the
    /// endless mode) has run to its end.
    Task<void> StartEntry(int levelNumber) {
        // The old state goes first and gets a frame, so that two game states never hold the canvas
        // together.
        if (gameState) {
            gameState->Dispose();
            Frame();
        }
        // The event system is passed through the aliasing constructor with an empty owner: the
        // pointer is usable but owns nothing, since `events` belongs to the base fixture and must
        // not be deleted by the state.
        gameState = std::make_shared<CoreGameState>(
            NewAssetProvider(), mainCanvasContainer, notifier, progress,
            std::make_shared<quendle::testing::FakeAdsIdentifierProvider>(), utcClock,
            std::make_shared<RecordingLogger>(logger::LogLevel::None),
            std::shared_ptr<engine::ui::EventSystem>(std::shared_ptr<void>(), events.get()),
            std::make_shared<NoSounds>(), device, themes, Strings(),
            std::make_shared<modules::analytics::LevelAnalytics>(analytics), endlessLevels,
            endlessProgress, statistics, lineSums, applicationEvents);
        auto enter = gameState->OnEnter(levelNumber < 0
                                            ? main::root_state::CoreStatePayload::ContinueEndless()
                                            : main::root_state::CoreStatePayload(levelNumber),
                                        CancellationToken::None());
        // Entering is a task that moves on with the frames, so they are run until it has
        // completed. Completed can still mean faulted; the caller decides whether that is an
        // error. EXPECT is used because ASSERT cannot return from a function with a result.
        EXPECT_TRUE(FramesUntil([&] { return enter.IsCompleted(); }));
        return enter;
    }

    /// A fresh game state entered for `levelNumber`, the previous one disposed.
    void EnterLevel(int levelNumber) {
        auto enter = StartEntry(levelNumber);
        // A failed ASSERT leaves only this method. Callers therefore wrap it in
        // ASSERT_NO_FATAL_FAILURE, or they would go on to use a screen that is null.
        ASSERT_TRUE(enter.IsCompleted());
        ASSERT_FALSE(enter.IsFaulted()) << engine::async::testing::MessageOf(enter.Exception());
        ASSERT_NE(gameState->Screen(), nullptr);
    }

    /// Types the solution of the level on screen with its keys, OK after every cell, and waits
    /// until the win has been asked for.
    void SolveLevel() {
        screen::CoreGameScreen& game = *gameState->Screen();
        // Cleared so that a value found later comes from this solve and not from an earlier level.
        winLevelAt.reset();
        // Records the moment the screen reports the win: the frame time, the number of win
        // requests so far and the saved progress. The subscription is local and ends with this
        // method, before the screen can be replaced.
        auto winLevel = game.WinLevel.SubscribeScoped([this] {
            winLevelAt = time;
            requestsAtWinLevel = wins.size();
            storedAtWinLevel = storage->values["UserData"];
        });
        // The board comes from the endless source when an endless level is on, otherwise from the
        // catalogue by number. Both use the same text: cells row by row, with "!" before a number
        // the player has to fill in.
        std::stringstream tokens(gameState->EndlessIndex() > 0
                                     ? endlessLevels->levels.at(gameState->EndlessIndex())
                                     : kLevels[static_cast<std::size_t>(gameState->LevelNumber())]);
        for (std::string token; std::getline(tokens, token, ',');) {
            if (token.front() != '!') {
                continue;
            }
            // "!16" becomes taps on 1, 6 and OK. No cell is tapped, so the screen must have the
            // first open cell selected and move to the next open one after OK. On the 4x4 board
            // this enters 16, 7 and 1 in that order. After a failed check the test has to select
            // the cell itself.
            for (const char digit : token.substr(1)) {
                TapKey(game, screen::KeyboardButtonType::Digit, digit - '0');
            }
            TapKey(game, screen::KeyboardButtonType::OK, 0);
        }
        // Taken after the last OK, when the win screen's delay is still running, so the request
        // this solve causes is the one that raises the count.
        const std::size_t before = wins.size();
        ASSERT_TRUE(FramesUntil([&] { return wins.size() > before; }, 600))
            << "the solved board never asked for the win screen";
    }

    // The digit is compared for digit keys only, so callers pass 0 for OK. A frame follows each
    // tap so that the screen has handled it before the next one. A missing key fails the test
    // rather than leaving the cell short of a digit.
    void TapKey(screen::CoreGameScreen& game, screen::KeyboardButtonType type, int digit) {
        for (const auto& key : game.keyboardPanel->buttons) {
            if (key->type == type &&
                (type != screen::KeyboardButtonType::Digit || key->DigitValue == digit)) {
                Tap(key->button->GetNode());
                Frame();
                return;
            }
        }
        FAIL() << "no key for digit " << digit;
    }

    /// The win state entered with `payload`, as the root controller enters it.
    void EnterWinState(const main::root_state::WinStatePayload& payload) {
        // The game state leaves before the win state is built, so after this call `gameState` is
        // null and its screen must not be used. The payload stays valid because it lives in
        // `wins`, which this does not touch.
        gameState->Dispose();
        gameState.reset();
        Frame();
        // Gets the same notifier, progress and analytics as the game state, so its requests land
        // in `games` and its events in `analytics`.
        winState = std::make_shared<WinGameState>(
            NewAssetProvider(), mainCanvasContainer, notifier, progress,
            std::make_shared<quendle::testing::RecordingAdsFacade>(),
            std::make_shared<quendle::testing::PlacementRules>(),
            std::make_shared<modules::analytics::LevelAnalytics>(analytics),
            std::make_shared<RecordingLogger>(logger::LogLevel::None), std::make_shared<NoSounds>(),
            Strings(),
            std::shared_ptr<engine::ui::EventSystem>(std::shared_ptr<void>(), events.get()));
        auto enter = winState->OnEnter(payload, CancellationToken::None());
        ASSERT_TRUE(FramesUntil([&] { return enter.IsCompleted(); }));
        ASSERT_FALSE(enter.IsFaulted()) << engine::async::testing::MessageOf(enter.Exception());
    }

    // Needs an entered level, since it goes through the game state's screen. It reads the popup's
    // own active flag.
    bool TutorialShown() const {
        return gameState->Screen()->tutorialPopup->GetNode().ActiveSelf();
    }

    tests::TempFolder assets;
    std::shared_ptr<main::root_state::ChangeRootStateNotifier> notifier =
        std::make_shared<main::root_state::ChangeRootStateNotifier>();
    std::shared_ptr<tests::FakeDevice> device = std::make_shared<tests::FakeDevice>();
    std::shared_ptr<tests::FakeThemeService> themes = std::make_shared<tests::FakeThemeService>();
    // Holds the level progress under "UserData" and the endless progress under "EndlessProgress".
    // Its write counter covers both.
    std::shared_ptr<MemoryStorage> storage = std::make_shared<MemoryStorage>();
    std::shared_ptr<user::UserDataProvider> progress =
        std::make_shared<user::UserDataProvider>(storage);
    // Moves only when a test advances it. It measures the seconds reported with a win, while
    // delays and the statistics' best times follow the frame clock.
    std::shared_ptr<utils::time::ManualUtcClock> utcClock =
        std::make_shared<utils::time::ManualUtcClock>();
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    std::shared_ptr<FixedEndlessLevels> endlessLevels = std::make_shared<FixedEndlessLevels>();
    std::shared_ptr<endless::EndlessProgressStore> endlessProgress =
        std::make_shared<endless::EndlessProgressStore>(
            storage, std::make_shared<RecordingLogger>(logger::LogLevel::None));
    // The statistics' own store (the game's is shared), so the progress's writes are counted
    // alone.
    std::shared_ptr<MemoryStorage> statisticsStorage = std::make_shared<MemoryStorage>();
    std::shared_ptr<statistics::StatisticsService> statistics =
        std::make_shared<statistics::StatisticsService>(
            statisticsStorage, std::make_shared<RecordingLogger>(logger::LogLevel::None));
    std::shared_ptr<quendle::testing::FakeLineSumSettings> lineSums =
        std::make_shared<quendle::testing::FakeLineSumSettings>();
    std::shared_ptr<modules::ads_service::testing::FakeListenerCollector> applicationEvents =
        std::make_shared<modules::ads_service::testing::FakeListenerCollector>();
    std::shared_ptr<CoreGameState> gameState;
    std::shared_ptr<WinGameState> winState;
    // Filled by the subscriptions made in SetUp, in the order the requests come.
    std::vector<WinRequest> wins;
    std::vector<int> games;
    // Runs parallel to `games`: the same index describes the same request.
    std::vector<bool> requestedEndless;
    std::string storedAtGameRequest;
    std::optional<double> winLevelAt;
    // Number of win requests already made when the level was reported won; 0 means the report came
    // first.
    std::size_t requestsAtWinLevel = 0;
    std::string storedAtWinLevel;
    // Declared last and so destroyed first: the handlers write into the members above and are gone
    // before those are.
    std::vector<engine::events::ScopedSubscription> subscriptions;
};

// ---- the time spent in a level ----

struct PlayTimeCase {
    const char* name;
    std::chrono::milliseconds played;
    // Whole seconds, cut off and not rounded: 59900 ms count as 59, and 999 ms as 0.
    int reportedSeconds;
};

class PlayTimeTest : public LevelFlowTest, public ::testing::WithParamInterface<PlayTimeCase> {};

TEST_P(PlayTimeTest, TheWholeSecondsFromTheEntryReachTheWinPayloadAndTheFinishedLevelEvent) {
    StartWith(0, true);
    ASSERT_NO_FATAL_FAILURE(EnterLevel(0));
    // Advances the wall clock alone. The frames SolveLevel runs must not add to it, since the
    // 59900 ms case has just 100 ms to spare before it would report 60.
    utcClock->Advance(GetParam().played);
    ASSERT_NO_FATAL_FAILURE(SolveLevel());

    ASSERT_EQ(wins.size(), 1U);
    const main::root_state::WinStatePayload& payload = wins[0].payload;
    EXPECT_EQ(payload.LevelNumber(), 0);
    EXPECT_EQ(payload.SecondsInLevel(), GetParam().reportedSeconds);
    EXPECT_EQ(payload.Level(), kLevels[0]);

    ASSERT_NO_FATAL_FAILURE(EnterWinState(payload));
    // The finished-level event goes out when the win state is entered, and it must be the only
    // event of an entry, a solve and a win.
    ASSERT_EQ(analytics->sent.size(), 1U);
    EXPECT_EQ(analytics->sent[0].name, "g_finish_level");
    EXPECT_EQ(analytics->sent[0].parameters,
              (AnalyticsParameters{{"level_type", "Standart"},
                                   {"level_order", 0},
                                   {"balance_id", "0"},
                                   {"is_fake", false},
                                   {"sec_count", GetParam().reportedSeconds}}));
    // gtest evaluates the streamed part only on failure, so front() is not called on an empty
    // list.
    EXPECT_TRUE(reported.empty()) << reported.front();
}

INSTANTIATE_TEST_SUITE_P(
    Durations, PlayTimeTest,
    ::testing::Values(PlayTimeCase{"JustUnderAMinute", std::chrono::milliseconds(59900), 59},
                      PlayTimeCase{"ExactlyAMinute", std::chrono::milliseconds(60000), 60},
                      PlayTimeCase{"UnderASecond", std::chrono::milliseconds(999), 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the progress a win stores ----

struct WinCase {
    // `level` and `storedNextLevel` count from 0, the button's text from 1. Winning level 0 stores
    // 1 and shows "NEXT LEVEL 2"; winning level 2, the last of three, stores 0 and shows "NEXT
    // LEVEL 1".
    const char* name;
    int level;
    int storedNextLevel;
    const char* nextLevelButton;
};

class WonLevelTest : public LevelFlowTest, public ::testing::WithParamInterface<WinCase> {};

TEST_P(WonLevelTest, TheNextLevelIsSavedBeforeTheWinScreenIsAskedForAndTheScreenNamesIt) {
    const WinCase& c = GetParam();
    StartWith(c.level, true);
    ASSERT_NO_FATAL_FAILURE(EnterLevel(c.level));
    ASSERT_NO_FATAL_FAILURE(SolveLevel());

    ASSERT_TRUE(winLevelAt.has_value());
    EXPECT_EQ(requestsAtWinLevel, 0U) << "the win screen waits for its delay";
    // Compares the copy taken when the win was reported. A player who quits during the delay keeps
    // the progress, which a save made with the win request would not give.
    EXPECT_EQ(storedAtWinLevel, StoredJson(true, true, true, c.storedNextLevel)) << "saved at once";
    ASSERT_EQ(wins.size(), 1U);
    // A request can be made only on a frame, so it may come a little after the delay but not
    // before it. The 1e-9 absorbs rounding in the summed frame times, the 0.05 s allows for the
    // frame that notices the end of the delay.
    EXPECT_GE(wins[0].at - *winLevelAt, CoreGameState::DelayBeforeWinScreen - 1e-9);
    EXPECT_LT(wins[0].at - *winLevelAt, CoreGameState::DelayBeforeWinScreen + 0.05);
    EXPECT_EQ(wins[0].payload.LevelNumber(), c.level);
    EXPECT_EQ(progress->NumberOfNextLevel(), c.storedNextLevel);

    ASSERT_NO_FATAL_FAILURE(EnterWinState(wins[0].payload));
    ASSERT_NE(winState->Screen(), nullptr);
    EXPECT_EQ(winState->Screen()->labelNextLevelButton->Text(), c.nextLevelButton);
    EXPECT_TRUE(reported.empty()) << reported.front();
}

INSTANTIATE_TEST_SUITE_P(Catalogue, WonLevelTest,
                         ::testing::Values(WinCase{"FirstLevel", 0, 1, "NEXT LEVEL 2"},
                                           WinCase{"LastLevelWrapsToTheFirst", 2, 0,
                                                   "NEXT LEVEL 1"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the tutorial of each size ----

struct TutorialCase {
    // The three flags are the expected progress after the entry. All start false, so just the one
    // for the level's own board size turns true.
    const char* name;
    int level;
    bool shown3x3;
    bool shown4x4;
    bool shown5x5;
};

class TutorialTest : public LevelFlowTest, public ::testing::WithParamInterface<TutorialCase> {};

TEST_P(TutorialTest, TheFirstLevelOfASizeShowsItsTutorialAndSavesTheFlagAtOnceOnlyOnce) {
    const TutorialCase& c = GetParam();
    StartWith(c.level, false);
    ASSERT_NO_FATAL_FAILURE(EnterLevel(c.level));
    EXPECT_TRUE(TutorialShown());
    EXPECT_EQ(progress->ShowedTutorial3x3(), c.shown3x3);
    EXPECT_EQ(progress->ShowedTutorial4x4(), c.shown4x4);
    EXPECT_EQ(progress->ShowedTutorial5x5(), c.shown5x5);
    // One write for the whole entry: the flag is saved when the tutorial is shown, without waiting
    // for the level to be won.
    EXPECT_EQ(storage->writes, 1);
    // The level number is unchanged, since showing a tutorial is no progress through the
    // catalogue.
    EXPECT_EQ(storage->values["UserData"], StoredJson(c.shown3x3, c.shown4x4, c.shown5x5, c.level));

    // The same level again, unfinished: the flag holds it back and nothing more is written.
    ASSERT_NO_FATAL_FAILURE(EnterLevel(c.level));
    // EnterLevel has built a new game state over the same provider, so the answer comes from the
    // saved flag and not from a memory in the old state.
    EXPECT_FALSE(TutorialShown());
    EXPECT_EQ(storage->writes, 1);
    EXPECT_TRUE(reported.empty()) << reported.front();
}

INSTANTIATE_TEST_SUITE_P(Sizes, TutorialTest,
                         ::testing::Values(TutorialCase{"Size3x3", 0, true, false, false},
                                           TutorialCase{"Size4x4", 1, false, true, false},
                                           TutorialCase{"Size5x5", 2, false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the in-level deletion ----

TEST_F(LevelFlowTest, TheInLevelDeletionSavesDefaultProgressAndAsksForTheFirstLevel) {
    StartWith(2, true);
    ASSERT_NO_FATAL_FAILURE(EnterLevel(2));
    ASSERT_FALSE(TutorialShown());
    // Counted after the entry, so whatever that may have written is left out of the comparison
    // below.
    const int writesBefore = storage->writes;

    // Raised directly and followed by no frame: the save and the request must both have happened
    // by the time Raise returns.
    gameState->Screen()->OnRequestDeleteData.Raise();

    EXPECT_EQ(games, std::vector<int>{0});
    // The copy was taken inside the request handler. Were the request sent first, the next game
    // state could still start from the old progress.
    EXPECT_EQ(storedAtGameRequest, StoredJson(false, false, false, 0)) << "saved before";
    EXPECT_EQ(storage->writes, writesBefore + 1);
    EXPECT_EQ(progress->NumberOfNextLevel(), 0);
    EXPECT_FALSE(progress->ShowedTutorial5x5());
    EXPECT_TRUE(reported.empty()) << reported.front();
}

TEST_F(LevelFlowTest, TheSettingsPopupsThemeRowShowsThePlayersThemeInTheirLanguageAndPicksTheNext) {
    StartWith(0, true);
    // Language and theme are set before the entry, because the strings are built and the row is
    // first filled while the level is entered.
    device->language = "German";
    themes->current = settings::theme::ThemeChoice::Dark;
    ASSERT_NO_FATAL_FAILURE(EnterLevel(0));
    const auto& item = gameState->Screen()->settingsPopup->themeItem;
    ASSERT_TRUE(item);
    EXPECT_EQ(item->caption->Text(), "Design");
    EXPECT_EQ(item->value->Text(), "Dunkel");

    // The popup must be open for the tap to reach its row, and a frame lets it appear first.
    gameState->Screen()->ShowSettings(true);
    Frame();
    Tap(item->button->GetNode());
    Frame();
    // The tap moves Dark on to HighContrast. The row has to show the new name while the popup
    // stays open, still in German.
    EXPECT_EQ(themes->picks, std::vector{settings::theme::ThemeChoice::HighContrast});
    EXPECT_EQ(item->value->Text(), "Hoher Kontrast");
    EXPECT_TRUE(reported.empty()) << reported.front();
}

// ---- hints and undo ----

TEST_F(LevelFlowTest, EveryRungOfTheHintLadderIsCountedSavedAndSentAndUndoTakesTheFillBack) {
    StartWith(2, true);
    ASSERT_NO_FATAL_FAILURE(EnterLevel(2));
    screen::CoreGameScreen& game = *gameState->Screen();
    ASSERT_TRUE(game.hintBar);
    // Hands the key straight to the screen, past the event system, and returns whether the screen
    // used it. The frame lets its effects settle before the next check.
    const auto press = [&](SDL_Keycode key, std::uint16_t modifiers = 0) {
        const bool used =
            game.OnKeyDown(engine::ui::KeyEvent{key, SDL_SCANCODE_UNKNOWN, modifiers});
        Frame();
        return used;
    };
    // "!17,24,1,8,15,...": the top row misses only its first cell.
    ASSERT_TRUE(press(SDLK_h));
    EXPECT_EQ(game.hintBar->Message(), "Look at the marked line");
    // Cells are stored row by row, so on the 5x5 board indices 0 to 4 are the top row and the
    // other twenty must stay unmarked.
    for (int cell = 0; cell < 25; ++cell) {
        EXPECT_EQ(game.CurrentGrid()->cells[static_cast<std::size_t>(cell)]->HintMarked(), cell < 5)
            << cell;
    }
    ASSERT_TRUE(press(SDLK_h));
    // Each line of a 5x5 board sums to 65. The top row already has 24 + 1 + 8 + 15 = 48, which
    // leaves 17.
    EXPECT_EQ(game.hintBar->Message(), "Row 1 needs 17 more and only one cell is left");
    EXPECT_EQ(game.CurrentGrid()->SelectedCell()->Id(), 0);
    ASSERT_TRUE(press(SDLK_h));
    // The third press fills the cell itself, after which message and marks are cleared and the
    // next press would begin with the first rung again.
    EXPECT_EQ(game.CurrentGrid()->cells[0]->Value(), 17);
    EXPECT_EQ(game.hintBar->Message(), "") << "the fill starts the ladder over";
    EXPECT_FALSE(game.CurrentGrid()->cells[0]->HintMarked());

    // Three presses count as three hints, filed under the level's number. The saved text below
    // carries them as "2":3.
    EXPECT_EQ(progress->HintsUsed(2), 3);
    EXPECT_EQ(storage->values["UserData"],
              R"({"NumberOfNextLevel":2,"ShowedTutorial3x3":true,"ShowedTutorial4x4":true,)"
              R"("ShowedTutorial5x5":true,"HintsUsed":{"2":3}})");
    ASSERT_EQ(analytics->sent.size(), 3U);
    // Each rung sends its own event with the step it reached, 1 for the marked line up to 3 for
    // the fill.
    for (int step = 1; step <= 3; ++step) {
        EXPECT_EQ(analytics->sent[static_cast<std::size_t>(step - 1)].name, "g_hint_used");
        EXPECT_EQ(analytics->sent[static_cast<std::size_t>(step - 1)].parameters,
                  (AnalyticsParameters{{"level_order", 2}, {"hint_step", step}}));
    }

    // Undo and redo are tried with the left and the right Ctrl key, and redo under both of its
    // shortcuts, Ctrl+Shift+Z and Ctrl+Y.
    ASSERT_TRUE(press(SDLK_z, KMOD_LCTRL));
    EXPECT_FALSE(game.CurrentGrid()->cells[0]->HasValue()) << "the hint's fill is an entry";
    ASSERT_TRUE(press(SDLK_z, KMOD_LCTRL | KMOD_LSHIFT));
    EXPECT_EQ(game.CurrentGrid()->cells[0]->Value(), 17);
    ASSERT_TRUE(press(SDLK_z, KMOD_RCTRL));
    ASSERT_TRUE(press(SDLK_y, KMOD_RCTRL));
    EXPECT_EQ(game.CurrentGrid()->cells[0]->Value(), 17);
    // With an empty redo history the screen reports the key as not used.
    EXPECT_FALSE(press(SDLK_y, KMOD_LCTRL)) << "nothing left to redo";
    EXPECT_TRUE(reported.empty()) << reported.front();
}

TEST_F(LevelFlowTest, HintsAndUndoAreRefusedWhileTheCheckRuns) {
    StartWith(0, true);
    ASSERT_NO_FATAL_FAILURE(EnterLevel(0));
    screen::CoreGameScreen& game = *gameState->Screen();
    // The 3x3 board has a single open cell, the centre at index 4. One digit and OK therefore fill
    // the board and start the check, which fails because 9 + 4 + 1 is 14 and not 15.
    TapKey(game, screen::KeyboardButtonType::Digit, 4);  // wrong: 5
    TapKey(game, screen::KeyboardButtonType::OK, 0);
    ASSERT_TRUE(game.CurrentGrid()->IsChecking());
    // Undo by button, hint by call and undo by key are all tried during the check. The 4 must stay
    // in its cell, or the board would change under the check that is reading it.
    Tap(game.hintBar->undoButton->GetNode());
    Frame();
    EXPECT_FALSE(game.RequestHint());
    EXPECT_FALSE(game.OnKeyDown(engine::ui::KeyEvent{SDLK_z, SDL_SCANCODE_UNKNOWN, KMOD_LCTRL}));
    EXPECT_EQ(game.CurrentGrid()->cells[4]->Value(), 4);
    // A refused hint must not be reported as used.
    EXPECT_TRUE(analytics->sent.empty());

    ASSERT_TRUE(FramesUntil([&] { return !game.CurrentGrid()->IsChecking(); }, 600));
    Frame();
    // The same tap as before the wait. That it works now shows the check was the reason for the
    // refusal, not an empty history.
    Tap(game.hintBar->undoButton->GetNode());
    Frame();
    EXPECT_FALSE(game.CurrentGrid()->cells[4]->HasValue()) << "after the failed check it undoes";
    EXPECT_TRUE(reported.empty()) << reported.front();
}

// ---- statistics and line sums ----

TEST_F(LevelFlowTest, AWinIsRecordedWithTheGameTimeFromTheFirstInputLessTheBackground) {
    StartWith(0, true);
    // The loading cover holds the keyboard while the level is entered: no time counts yet.
    events->SetKeyboardBlocked(this, true);
    ASSERT_NO_FATAL_FAILURE(EnterLevel(0));
    Advance(3.0);
    events->SetKeyboardBlocked(this, false);
    Frame();
    // The clock for the player starts here, with the first input possible; the 3 s spent under the
    // cover lie before it.
    const double playableFrom = time;
    Advance(10.0);
    applicationEvents->Pause(true);
    Advance(100.0);
    applicationEvents->Pause(false);
    Advance(5.0);
    // Between the release and this line pass 10 + 100 + 5 seconds. The 100 were spent in the
    // background and are taken off, which leaves 15.
    const double wonAfter = time - playableFrom - 100.0;
    ASSERT_NO_FATAL_FAILURE(SolveLevel());

    const statistics::Statistics& recorded = statistics->Current();
    // The statistics are kept by board size, so the argument 3 stands for the 3x3 boards and not
    // for a level number.
    EXPECT_EQ(recorded.Won(3), 1);
    ASSERT_TRUE(recorded.BestSeconds(3).has_value());
    // Solving types and checks over a few frames after `wonAfter` was read.
    EXPECT_GE(*recorded.BestSeconds(3), wonAfter - 1e-6);
    EXPECT_LT(*recorded.BestSeconds(3), wonAfter + 1.0);
    EXPECT_EQ(recorded.CurrentRun(), 1);
    // Only the key is looked for, since the stored time depends on how many frames the solving
    // took.
    EXPECT_NE(statisticsStorage->values["Statistics"].find("\"3\":["), std::string::npos)
        << statisticsStorage->values["Statistics"];
}

TEST_F(LevelFlowTest, AFailedCheckIsRecordedAndItsLevelsWinStartsNoRun) {
    StartWith(0, true);
    ASSERT_NO_FATAL_FAILURE(EnterLevel(0));
    screen::CoreGameScreen& game = *gameState->Screen();
    TapKey(game, screen::KeyboardButtonType::Digit, 4);
    TapKey(game, screen::KeyboardButtonType::OK, 0);
    // The blocker covers the screen while the check runs. Taps made before it goes would be lost.
    ASSERT_TRUE(FramesUntil([&] { return !game.blocker->ActiveSelf(); }, 120));
    // The failure is stored when it happens, so it is still known if the level is left and entered
    // again.
    EXPECT_TRUE(statisticsStorage->values["Statistics"].find("\"LevelFailed\":true") !=
                std::string::npos)
        << statisticsStorage->values["Statistics"];

    // SolveLevel selects no cell by itself, so the wrong one is chosen here for the 5 to replace
    // the 4.
    Tap(game.CurrentGrid()->cells[4]->GetNode());
    Frame();
    ASSERT_NO_FATAL_FAILURE(SolveLevel());
    EXPECT_EQ(statistics->Current().Won(3), 1);
    // The win still counts, but a level that was failed once does not extend the run. Compare the
    // first-try win above, which gives a run of 1.
    EXPECT_EQ(statistics->Current().CurrentRun(), 0);
    EXPECT_EQ(statistics->Current().LongestRun(), 0);
}

TEST_F(LevelFlowTest, TheInLevelDeletionAlsoEmptiesTheStatistics) {
    StartWith(0, true);
    ASSERT_NO_FATAL_FAILURE(EnterLevel(0));
    ASSERT_NO_FATAL_FAILURE(SolveLevel());
    ASSERT_EQ(statistics->Current().Won(3), 1);
    // The deletion is done from another level than the one won, so it must clear all sizes and not
    // just the current one.
    ASSERT_NO_FATAL_FAILURE(EnterLevel(1));
    gameState->Screen()->OnRequestDeleteData.Raise();
    EXPECT_EQ(statistics->Current().Won(3), 0);
    // Compared as whole text: the emptied statistics are also written to their store, not merely
    // reset in memory.
    EXPECT_EQ(statisticsStorage->values["Statistics"],
              R"({"WinSeconds":{},"CurrentRun":0,"LongestRun":0,)"
              R"("LevelFailed":false})");
}

TEST_F(LevelFlowTest, TheLineSumsFollowTheSwitchFromThePopupRowAndTheLKey) {
    StartWith(0, true);
    ASSERT_NO_FATAL_FAILURE(EnterLevel(0));
    screen::CoreGameScreen& game = *gameState->Screen();
    ASSERT_TRUE(game.lineSumGauges);
    EXPECT_FALSE(game.lineSumGauges->GetNode().ActiveSelf()) << "off until the player asks";

    const auto& item = game.settingsPopup->lineSumsItem;
    ASSERT_TRUE(item);
    game.ShowSettings(true);
    Frame();
    Tap(item->toggle->GetNode());
    Frame();
    // The tap has to change the setting itself; the gauges follow from it, so the setting and the
    // screen agree.
    EXPECT_TRUE(lineSums->on);
    EXPECT_TRUE(game.lineSumGauges->GetNode().ActiveSelf());
    // Closed before the L key is sent, so the key meets the board and not an open popup.
    game.settingsPopup->OnCloseSettings();
    Frame();

    engine::ui::KeyEvent l;
    l.key = SDLK_l;
    // Goes through the event system, unlike the hint keys, and so also covers the way from the
    // keyboard to the screen.
    events->KeyDown(l);
    EXPECT_FALSE(lineSums->on);
    EXPECT_FALSE(game.lineSumGauges->GetNode().ActiveSelf());
    EXPECT_FALSE(item->toggle->IsOn()) << "the popup's switch shows a change made elsewhere";
}

// The gauges of each board size lie on screen, each line's gauge in line with its row or
// column: the rows' and the diagonals' beside the board's card, the columns' in the card's
// margin under the cells; clear of every cell, of each other and of everything else on screen.
class LineSumPlacementTest : public LevelFlowTest, public ::testing::WithParamInterface<int> {};

TEST_P(LineSumPlacementTest, TheGaugesLieOnScreenBesideTheBoardAndClearOfEverythingElse) {
    const int level = GetParam();
    StartWith(level, true);
    ASSERT_NO_FATAL_FAILURE(EnterLevel(level));
    // Switched on after the entry because the gauges start hidden.
    lineSums->SetLineSumsOn(true);
    // Positions are read right below, so the layout has to be brought up to date first; no frame
    // runs in between to do it.
    scene->EnsureLayout();
    screen::CoreGameScreen& game = *gameState->Screen();
    const int size = game.CurrentSize();
    const auto& gauges = game.lineSumGauges->Gauges();
    // One gauge for each row and column and two for the diagonals: 8 on a 3x3 board, 10 on 4x4, 12
    // on 5x5.
    ASSERT_EQ(gauges.size(), static_cast<std::size_t>(2 * size + 2));

    const auto bounds = [](const engine::scene::Node& node) {
        return node.Transform().WorldBounds();
    };
    const engine::geometry::Rect whole = bounds(game.GetNode());
    const engine::scene::Node* card = game.GetNode().Find("Board");
    ASSERT_NE(card, nullptr);
    std::vector<const engine::scene::Node*> others;
    for (const char* path : {"Title", "InfoButton", "SettingsButton", "Reminder", "Keyboard",
                             "HintBar/Keys/Undo", "HintBar/Keys/Hint", "HintBar/Keys/Redo"}) {
        others.push_back(game.GetNode().Find(path));
        // Checked at once, so that a renamed node fails here by its path and is not dereferenced
        // as null further down.
        ASSERT_NE(others.back(), nullptr) << path;
    }
    const auto& cells = game.CurrentGrid()->cells;
    for (const auto& cell : cells) {
        others.push_back(&cell->GetNode());
    }
    for (std::size_t i = 0; i < gauges.size(); ++i) {
        const engine::scene::Node& gauge = gauges[i]->GetNode();
        const engine::geometry::Rect at = bounds(gauge);
        // A rectangle that equals its intersection with another lies wholly inside it. An empty
        // intersection, used below, means the two do not overlap.
        EXPECT_EQ(at.Intersect(whole), at) << gauge.Name() << " leaves the screen";
        // rfind with position 0 can match only at the start, so this asks whether the name begins
        // with "Column".
        const bool column = gauge.Name().rfind("Column", 0) == 0;
        if (column) {
            EXPECT_EQ(at.Intersect(bounds(*card)), at) << gauge.Name() << " leaves the card";
        } else {
            EXPECT_TRUE(at.Intersect(bounds(*card)).IsEmpty()) << gauge.Name() << " is on the card";
        }
        for (const auto* other : others) {
            EXPECT_TRUE(at.Intersect(bounds(*other)).IsEmpty())
                << gauge.Name() << " covers " << other->Name();
        }
        // Starting at i + 1 compares each pair once and never a gauge with itself.
        for (std::size_t j = i + 1; j < gauges.size(); ++j) {
            EXPECT_TRUE(at.Intersect(bounds(gauges[j]->GetNode())).IsEmpty())
                << gauge.Name() << " covers " << gauges[j]->GetNode().Name();
        }
    }
    for (int line = 0; line < size; ++line) {
        const auto row = bounds(cells[static_cast<std::size_t>(line * size)]->GetNode());
        const auto column = bounds(cells[static_cast<std::size_t>(line)]->GetNode());
        EXPECT_FLOAT_EQ(bounds(gauges[static_cast<std::size_t>(line)]->GetNode()).Center().y,
                        row.Center().y);
        EXPECT_FLOAT_EQ(bounds(gauges[static_cast<std::size_t>(size + line)]->GetNode()).Center().x,
                        column.Center().x);
    }
}

INSTANTIATE_TEST_SUITE_P(BoardSizes, LineSumPlacementTest, ::testing::Values(0, 1, 2),
                         [](const auto& info) {
                             // The parameter is a level number; level 0 is the 3x3 board, so
                             // adding 3 gives the size and the name "3x3".
                             const int size = info.param + 3;
                             return std::to_string(size) + "x" + std::to_string(size);
                         });

// ---- the catalogue ----

TEST_F(LevelFlowTest, ACatalogueThatCannotBeReadOrHoldsNoLevelFailsTheEntryNamingIt) {
    struct Case {
        const char* text;
        // A part of the expected message, not the whole of it.
        const char* fault;
    };
    // Goes from the outside in: broken JSON, a wrong top-level type, a missing list, a list of the
    // wrong type, a bad entry and an empty list. Entries are counted from 1 in the message, so the
    // 5 after the first level is "entry 2".
    const Case cases[] = {
        {"{\"levels\": [", "is not valid JSON"},
        {"[\"2,7,6,9,!5,1,4,3,8\"]", "is not a JSON object"},
        {"{\"level\": []}", "has no \"levels\" array"},
        {"{\"levels\": \"2,7,6,9,!5,1,4,3,8\"}", "has no \"levels\" array"},
        {"{\"levels\": [\"2,7,6,9,!5,1,4,3,8\", 5]}", "entry 2 of \"levels\" is number"},
        {"{\"levels\": []}", "holds no level"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        assets.Write("Levels.json", c.text);
        catalog = std::make_shared<engine::assets::AssetCatalog>(assets.Path());
        // StartEntry and not EnterLevel, which would itself fail on a faulted entry.
        auto enter = StartEntry(0);
        ASSERT_TRUE(enter.IsFaulted());
        const std::string message = engine::async::testing::MessageOf(enter.Exception());
        EXPECT_NE(message.find("the level catalogue \"Levels\""), std::string::npos) << message;
        EXPECT_NE(message.find(c.fault), std::string::npos) << message;
    }
    // A failed entry only faults; it must not send the player to another state.
    EXPECT_TRUE(wins.empty());
    EXPECT_TRUE(games.empty());
}

// ---- the endless mode ----

TEST_F(LevelFlowTest, AnEndlessLevelIsTitledByItsIndexAndItsWinStoresOnlyTheEndlessProgress) {
    StartWith(1, true);
    // Put straight into the storage. The progress store was built with the fixture, so it has to
    // read this later, when the level is entered.
    storage->values["EndlessProgress"] = R"({"NextLevel":2})";
    ASSERT_NO_FATAL_FAILURE(EnterLevel(-1));
    EXPECT_EQ(gameState->EndlessIndex(), 2);
    EXPECT_EQ(gameState->Screen()->titleText->Text(), "ENDLESS 2");
    EXPECT_EQ(gameState->Screen()->CurrentSize(), 4) << "endless level 2 of the fixture";
    EXPECT_EQ(endlessLevels->asked, std::vector<int>{2});
    // The level after the one played is prepared during play, so that it can be ready when the
    // player moves on.
    EXPECT_EQ(endlessLevels->prepared, std::vector<int>{3}) << "the next one, while this is played";
    // Taken after the entry, to show that neither playing nor winning an endless level touches it.
    const std::string catalogueProgress = storage->values["UserData"];

    ASSERT_NO_FATAL_FAILURE(SolveLevel());
    EXPECT_EQ(storedAtWinLevel, catalogueProgress) << "the catalogue's progress stays";
    EXPECT_EQ(storage->values["EndlessProgress"], R"({"NextLevel":3})") << "saved at once";
    ASSERT_EQ(wins.size(), 1U);
    EXPECT_TRUE(wins[0].payload.Endless());
    EXPECT_EQ(wins[0].payload.EndlessIndex(), 2);
    EXPECT_EQ(wins[0].payload.Level(), kLevels[1]);

    ASSERT_NO_FATAL_FAILURE(EnterWinState(wins[0].payload));
    EXPECT_EQ(winState->Screen()->labelNextLevelButton->Text(), "NEXT: ENDLESS 3");
    EXPECT_FALSE(winState->Screen()->EndlessOfferShown());
    ASSERT_EQ(analytics->sent.size(), 1U);
    winState->Screen()->nextLevelButton->OnClick.Raise();
    // The click's request may take some frames to arrive; the assertion on the next line fails if
    // it does not.
    FramesUntil([&] { return !games.empty(); });
    ASSERT_EQ(games.size(), 1U);
    EXPECT_TRUE(requestedEndless.back()) << "the next endless level, not the catalogue's";
    EXPECT_TRUE(reported.empty()) << reported.front();
}

TEST_F(LevelFlowTest, AHintOnAnEndlessLevelIsSentWithItsIndexButCountedForNoCatalogueLevel) {
    StartWith(1, true);
    storage->values["EndlessProgress"] = R"({"NextLevel":2})";
    ASSERT_NO_FATAL_FAILURE(EnterLevel(-1));
    const std::string catalogueProgress = storage->values["UserData"];
    screen::CoreGameScreen& game = *gameState->Screen();
    ASSERT_TRUE(game.OnKeyDown(engine::ui::KeyEvent{SDLK_h, SDL_SCANCODE_UNKNOWN, 0}));
    Frame();

    EXPECT_EQ(storage->values["UserData"], catalogueProgress);
    // Endless level 2 and catalogue level 2 share a number, so all three catalogue counters are
    // checked for a hint filed in the wrong place.
    for (int level = 0; level < 3; ++level) {
        EXPECT_EQ(progress->HintsUsed(level), 0) << level;
    }
    ASSERT_EQ(analytics->sent.size(), 1U);
    EXPECT_EQ(analytics->sent[0].name, "g_hint_used");
    // `level_order` carries the endless index here, where the catalogue hints carry the level's
    // number.
    EXPECT_EQ(analytics->sent[0].parameters,
              (AnalyticsParameters{{"level_order", 2}, {"hint_step", 1}}));
    EXPECT_TRUE(reported.empty()) << reported.front();
}

TEST_F(LevelFlowTest, TheCataloguesLastLevelPreparesTheEndlessModeAndItsWinOffersIt) {
    StartWith(2, true);
    storage->values["EndlessProgress"] = R"({"NextLevel":1})";
    ASSERT_NO_FATAL_FAILURE(EnterLevel(2));
    // The last catalogue level prepares the stored endless level, since its win screen may lead
    // there.
    EXPECT_EQ(endlessLevels->prepared, std::vector<int>{1});
    ASSERT_NO_FATAL_FAILURE(SolveLevel());
    ASSERT_EQ(wins.size(), 1U);
    EXPECT_TRUE(wins[0].payload.LastOfCatalogue());
    EXPECT_FALSE(wins[0].payload.Endless());

    ASSERT_NO_FATAL_FAILURE(EnterWinState(wins[0].payload));
    screen::WinGameScreen& win = *winState->Screen();
    // The main button still wraps round to the first level; the endless mode is a second choice
    // beside it.
    EXPECT_EQ(win.labelNextLevelButton->Text(), "NEXT LEVEL 1") << "the catalogue's way stays";
    ASSERT_TRUE(win.EndlessOfferShown());
    EXPECT_EQ(win.labelEndlessButton->Text(), "GO ON ENDLESSLY");
    // The key E takes the offer, as the button does, once.
    events->KeyDown(engine::ui::KeyEvent{SDLK_e});
    events->KeyDown(engine::ui::KeyEvent{SDLK_e});
    // The key was pressed twice and the button is raised as well, yet a single request may result.
    // A second would start the next state twice.
    win.endlessButton->OnClick.Raise();
    ASSERT_EQ(games.size(), 1U);
    EXPECT_TRUE(requestedEndless.back());
    EXPECT_TRUE(reported.empty()) << reported.front();
}

TEST_F(LevelFlowTest, OtherCatalogueLevelsNeitherPrepareNorOfferTheEndlessMode) {
    StartWith(0, true);
    ASSERT_NO_FATAL_FAILURE(EnterLevel(0));
    ASSERT_NO_FATAL_FAILURE(SolveLevel());
    // Checked after the win, so neither the entry nor the win of an ordinary level may prepare
    // anything.
    EXPECT_TRUE(endlessLevels->prepared.empty());
    ASSERT_NO_FATAL_FAILURE(EnterWinState(wins[0].payload));
    EXPECT_FALSE(winState->Screen()->EndlessOfferShown());
    // The key must be tied to the offer, or it would lead into the endless mode from a screen that
    // does not mention it.
    events->KeyDown(engine::ui::KeyEvent{SDLK_e});
    EXPECT_TRUE(games.empty()) << "no offer, no key";
}

TEST_F(LevelFlowTest, TheInLevelDeletionAlsoPutsTheEndlessModeBackToItsFirstLevel) {
    StartWith(1, true);
    storage->values["EndlessProgress"] = R"({"NextLevel":2})";
    ASSERT_NO_FATAL_FAILURE(EnterLevel(-1));
    // Raised from within an endless level, so the deletion has to reset the mode being played and
    // still lead to catalogue level 0.
    gameState->Screen()->OnRequestDeleteData.Raise();
    EXPECT_EQ(storage->values["EndlessProgress"], R"({"NextLevel":1})");
    EXPECT_EQ(games, std::vector<int>{0});
    EXPECT_FALSE(requestedEndless.back()) << "the deletion starts the catalogue over";
}

}  // namespace
}  // namespace quendle::core_game::states

/*
 * Plays the game screen through taps and key events on a simulated scene and checks what the
 * player would see, hear or trigger. SetUp builds a screen, gives it a recording logger and counts
 * its win and tutorial events; a test then calls Init with a level string and drives the screen
 * through Press, Type, Key and the frame driver. Taps go through the scene, where the blocker can
 * catch them, while Key calls the screen's handler directly, so there the screen itself must
 * refuse. A board check runs in simulated time, so a test must advance the driver past the wave
 * before it reads the outcome.
 */
#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreenTestScene.h"
#include "core_game/screen/CheatCompleteNumbersButton.h"
#include "support/RecordingLogger.h"

namespace quendle::core_game::screen {
namespace {

using testing::FrameDriver;
using testing::GameScreenParts;

// A level lists the solution row by row, and '!' marks a cell the player has to fill. Here cells 0
// and 1 start empty and expect 2 and 7, which with the given 6 make 15.
constexpr const char* Level3x3 = "!2,!7,6,9,5,1,4,3,8";
constexpr const char* Level4x4 = "!16,!3,2,13,5,10,11,8,9,6,7,12,4,15,14,1";
constexpr const char* Level5x5 =
    "!17,24,1,8,15,23,5,7,14,16,4,6,13,20,22,10,12,19,21,3,11,18,25,2,!9";

class CoreGameScreenTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the subscriptions go first and the driver, whose
    // canvas holds the screen, goes last.
    FrameDriver driver;
    GameScreenParts parts;
    // Not owned: the screen lives in the node tree under the canvas, so this pointer is stale
    // after its node is destroyed until SetUp sets it again.
    CoreGameScreen* screen = nullptr;
    std::shared_ptr<tests::RecordingLogger> logger = std::make_shared<tests::RecordingLogger>();
    int wins = 0;
    int tutorials = 0;
    std::vector<engine::events::ScopedSubscription> subscriptions;

    // Tests that loop over cases call this again to replace a destroyed screen. It adds
    // subscriptions without dropping the old ones and leaves the counters alone, so a case that
    // reads a counter must reset it first.
    void SetUp() override {
        parts = testing::MakeGameScreen(*driver.canvas);
        screen = parts.screen;
        screen->SetLogger(logger);
        subscriptions.push_back(screen->WinLevel.SubscribeScoped([this] { ++wins; }));
        subscriptions.push_back(
            screen->TryShowTutorialEvent.SubscribeScoped([this] { ++tutorials; }));
    }

    void Press(KeyboardButton* key) { driver.Tap(key->GetNode()); }
    // Presses one key per digit, so 16 is typed as 1, 6.
    void Type(std::initializer_list<int> digits) {
        for (int digit : digits) {
            Press(parts.digits[static_cast<std::size_t>(digit)]);
        }
    }
    // Needs a board: the current grid is null after Init with an unknown size. Ids run row by row
    // from 0, so id 5 on a 4x4 board is row 1, column 1.
    board::Cell& CellAt(int id) const {
        return *screen->CurrentGrid()->cells[static_cast<std::size_t>(id)];
    }
    // Returns whether the screen made use of the key; false means it was left alone.
    bool Key(SDL_Keycode key) {
        engine::ui::KeyEvent event;
        event.key = key;
        return screen->OnKeyDown(event);
    }
};

// The last case has ten numbers and still gives a 3x3 board, as the size is the square root of the
// count rounded down. Its only '!' is at index 4, so that cell is selected first.
TEST_F(CoreGameScreenTest, InitShowsTheTitleTheSumAndOnlyTheBoardOfTheLevelsSize) {
    struct Case {
        const char* level;
        int size;
        const char* reminder;
        int firstEmpty;
    } const cases[] = {
        {Level3x3, 3, "GROUP SUM IS 15", 0},
        {Level4x4, 4, "GROUP SUM IS 34", 0},
        {Level5x5, 5, "GROUP SUM IS 65", 0},
        {"2,7,6,9,!5,1,4,3,8,11", 3, "GROUP SUM IS 15", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // The old screen is destroyed and a frame run before the next one is built, so no case
        // starts with the state of the one before.
        driver.scene.Destroy(screen->GetNode());
        driver.Frame();
        SetUp();
        tutorials = 0;
        screen->Init(c.level, 0);

        EXPECT_EQ(screen->titleText->Text(), "LEVEL 1");
        EXPECT_EQ(screen->reminderText->Text(), c.reminder);
        EXPECT_EQ(screen->CurrentSize(), c.size);
        EXPECT_EQ(screen->grid3x3->GetNode().ActiveSelf(), c.size == 3);
        EXPECT_EQ(screen->grid4x4->GetNode().ActiveSelf(), c.size == 4);
        EXPECT_EQ(screen->grid5x5->GetNode().ActiveSelf(), c.size == 5);
        EXPECT_FALSE(screen->blocker->ActiveSelf());
        EXPECT_EQ(tutorials, 1) << "Init ends by asking for the tutorial";
        // The test stops here if nothing is selected, because the next check reads through this
        // pointer.
        ASSERT_NE(screen->CurrentGrid()->SelectedCell(), nullptr);
        EXPECT_EQ(screen->CurrentGrid()->SelectedCell()->Id(), c.firstEmpty);
    }
}

// Eight numbers give a size of 2 (the root, 2.83, rounded down), for which there is no board. The
// level index counts from zero, so 41 is shown as 42.
TEST_F(CoreGameScreenTest, AnUnknownBoardSizeIsLoggedAndLeavesNoBoard) {
    screen->Init("1,2,3,4,5,6,7,8", 41);
    EXPECT_EQ(screen->titleText->Text(), "LEVEL 42");
    EXPECT_EQ(screen->reminderText->Text(), "GROUP SUM IS 0");
    EXPECT_EQ(screen->CurrentGrid(), nullptr);
    ASSERT_EQ(logger->Lines().size(), 1u);
    EXPECT_EQ(logger->Lines()[0].level, logger::LogLevel::Error);
    EXPECT_EQ(logger->Lines()[0].message, "Unknown level size in game screen with value 2");
    Press(parts.digits[5]);
    Press(parts.ok);  // nothing to type into: ignored
    EXPECT_FALSE(screen->grid3x3->GetNode().ActiveSelf());
}

// The cases pin when a digit is appended and when it starts the entry over. On 4x4, 1 then 2 gives
// 12, but a following 3 does not make 123 and leaves 3 alone; on 3x3, 7 then 3 leaves 3. A leading
// 0 gives way to the next digit, yet a lone 0 is shown.
TEST_F(CoreGameScreenTest, KeysFollowTheTypingRulesOfEachSize) {
    struct Case {
        const char* level;
        std::vector<int> digits;
        std::string shown;
    } const cases[] = {
        {Level3x3, {7, 3}, "3"}, {Level4x4, {1, 2}, "12"}, {Level4x4, {1, 2, 3}, "3"},
        {Level5x5, {0, 4}, "4"}, {Level5x5, {0}, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.level) + " " + ::testing::PrintToString(c.digits));
        driver.scene.Destroy(screen->GetNode());
        driver.Frame();
        SetUp();
        screen->Init(c.level, 0);
        for (int digit : c.digits) {
            Press(parts.digits[static_cast<std::size_t>(digit)]);
        }
        EXPECT_EQ(CellAt(0).label->Text(), c.shown);
    }
}

TEST_F(CoreGameScreenTest, ClearKeepsTheSelectionAndOkWalksToTheNextEmptyCell) {
    screen->Init(Level3x3, 0);
    Type({2});
    Press(parts.clear);
    EXPECT_EQ(CellAt(0).label->Text(), "");
    Press(parts.clear);
    EXPECT_EQ(CellAt(0).label->Text(), "") << "clearing an empty cell";
    EXPECT_EQ(screen->CurrentGrid()->SelectedCell()->Id(), 0);
    // The search for an empty cell starts after the selected one, so OK moves to cell 1 although
    // cell 0 is empty again.
    Press(parts.ok);
    EXPECT_EQ(screen->CurrentGrid()->SelectedCell()->Id(), 1);
}

TEST_F(CoreGameScreenTest, TheBlockerTakesTapsDuringTheCheckAndAFailedCheckGivesThemBack) {
    screen->Init(Level3x3, 0);
    Type({7});  // wrong: 2
    Press(parts.ok);
    // OK has moved the selection to cell 1, where 7 is right, so cell 0 is the only wrong cell.
    Type({7});
    Press(parts.ok);  // full board: check
    EXPECT_TRUE(screen->blocker->ActiveSelf());

    // Both taps aim at things that react when the blocker is down: a digit key and an editable
    // cell.
    Press(parts.digits[2]);
    driver.Tap(CellAt(1).GetNode());
    EXPECT_EQ(CellAt(0).Value(), 7) << "keys are blocked during the wave";
    EXPECT_TRUE(Key(SDLK_3) == false) << "so are desktop keys";

    // Priority 4 starts after 4 * 0.1 = 0.4 and the check ends 0.5 later, at 0.9; one more frame
    // carries the driver past that point.
    driver.Advance(4 * 0.1 + 0.5 + FrameDriver::Step);  // the last cell of the wave has priority 4
    EXPECT_FALSE(screen->blocker->ActiveSelf());
    EXPECT_EQ(wins, 0);
    EXPECT_EQ(screen->CurrentGrid()->SelectedCell(), nullptr);

    Press(parts.digits[4]);
    EXPECT_EQ(CellAt(0).Value(), 7) << "no cell selected: digits are ignored";
    Press(parts.ok);
    EXPECT_TRUE(screen->blocker->ActiveSelf()) << "no empty cell: OK checks again";
    driver.Advance(1.0);

    // The failed check dropped the selection, so the wrong cell must be tapped before typing. The
    // 2 replaces the old 7 and completes the row 2, 7, 6.
    driver.Tap(CellAt(0).GetNode());
    Type({2});
    Press(parts.ok);
    driver.Advance(1.0);
    EXPECT_EQ(wins, 1);
    EXPECT_TRUE(screen->blocker->ActiveSelf()) << "after a win the blocker stays";
}

TEST_F(CoreGameScreenTest, DesktopKeysTypeClearConfirmAndMoveTheSelection) {
    screen->Init(Level4x4, 0);
    EXPECT_TRUE(Key(SDLK_1));
    // Number row and keypad keys can be mixed within one entry. The Backspace that follows removes
    // the whole 16, not just its last digit.
    EXPECT_TRUE(Key(SDLK_KP_6));
    EXPECT_EQ(CellAt(0).label->Text(), "16");
    EXPECT_TRUE(Key(SDLK_BACKSPACE));
    EXPECT_EQ(CellAt(0).label->Text(), "");
    EXPECT_TRUE(Key(SDLK_KP_1));
    EXPECT_TRUE(Key(SDLK_6));
    EXPECT_TRUE(Key(SDLK_RIGHT));
    EXPECT_EQ(screen->CurrentGrid()->SelectedCell()->Id(), 1);
    // Both editable cells of this level are in the top row, so Down finds no target and the key
    // counts as unused.
    EXPECT_FALSE(Key(SDLK_DOWN)) << "no editable cell below";
    EXPECT_TRUE(Key(SDLK_LEFT));
    EXPECT_EQ(screen->CurrentGrid()->SelectedCell()->Id(), 0);
    // Empties cell 0, so that Enter has to go on to cell 1 instead of stopping at the empty cell
    // it starts from.
    EXPECT_TRUE(Key(SDLK_DELETE));
    EXPECT_TRUE(Key(SDLK_RETURN));
    EXPECT_EQ(screen->CurrentGrid()->SelectedCell()->Id(), 1) << "Enter is OK";
    EXPECT_FALSE(Key(SDLK_a));
    EXPECT_FALSE(Key(SDLK_ESCAPE)) << "no popup to close";
}

TEST_F(CoreGameScreenTest, EscapeClosesTheOpenPopupAndPopupsHoldBackBoardKeys) {
    screen->Init(Level3x3, 0);
    screen->ShowTutorial();
    EXPECT_TRUE(screen->tutorialPopup->GetNode().ActiveSelf());
    // While a popup is open the screen refuses the digit and reports it as unused; the same key
    // works again at the end, once both popups are closed.
    EXPECT_FALSE(Key(SDLK_5));
    EXPECT_EQ(CellAt(0).label->Text(), "");
    EXPECT_TRUE(Key(SDLK_ESCAPE));
    EXPECT_FALSE(screen->tutorialPopup->GetNode().ActiveSelf());

    screen->ShowSettings(true);
    EXPECT_TRUE(Key(SDLK_ESCAPE));
    EXPECT_FALSE(screen->settingsPopup->GetNode().ActiveSelf());
    EXPECT_TRUE(Key(SDLK_5));
    EXPECT_EQ(CellAt(0).label->Text(), "5");
}

TEST_F(CoreGameScreenTest, ButtonsRaiseTheirEventsAndTheTutorialShowsTheBoardsSize) {
    int infos = 0;
    int settings = 0;
    // Stored in the fixture because a scoped subscription ends when it is destroyed.
    subscriptions.push_back(screen->InfoButtonClick.SubscribeScoped([&] { ++infos; }));
    subscriptions.push_back(screen->OnShowSettings.SubscribeScoped([&] { ++settings; }));
    screen->Init(Level4x4, 3);
    driver.Tap(screen->infoButton->GetNode());
    driver.Tap(screen->settingsButton->GetNode());
    EXPECT_EQ(infos, 1);
    EXPECT_EQ(settings, 1);

    screen->ShowTutorial();
    EXPECT_TRUE(screen->tutorialPopup->content4x4->ActiveSelf());
    EXPECT_FALSE(screen->tutorialPopup->content3x3->ActiveSelf());
    EXPECT_EQ(screen->tutorialPopup->description->Text(), "In 4x4 magic square the sum is 34.");
    driver.Tap(screen->tutorialPopup->closeButtons[0]->GetNode());
    EXPECT_FALSE(screen->tutorialPopup->GetNode().ActiveSelf());
}

TEST_F(CoreGameScreenTest, TheSettingsPopupOpensOnItsFirstPageAndRelaysDeletion) {
    int deletions = 0;
    subscriptions.push_back(screen->OnRequestDeleteData.SubscribeScoped([&] { ++deletions; }));
    screen->Init(Level3x3, 0);
    SettingsPopup& popup = *screen->settingsPopup;

    screen->ShowSettings(false);
    // The delete page is reached through main, about and privacy settings, so the pages are walked
    // in that order; each tap needs its button's page to be showing.
    driver.Tap(popup.aboutButton->GetNode());
    driver.Tap(popup.privacySettingsButton->GetNode());
    driver.Tap(popup.deleteMyDataButton->GetNode());
    EXPECT_TRUE(popup.deleteMyData->ActiveSelf());
    driver.Tap(popup.processDeleteDataButton->GetNode());
    EXPECT_EQ(deletions, 1);
    EXPECT_TRUE(popup.GetNode().ActiveSelf()) << "the popup stays open";

    driver.Tap(popup.closeSettingsButtons[0]->GetNode());
    EXPECT_FALSE(popup.GetNode().ActiveSelf());
    // The popup was closed on the delete page, so this opening shows that the page is reset and
    // not remembered.
    screen->ShowSettings(true);
    EXPECT_TRUE(popup.main->ActiveSelf()) << "always opens on the first page";
    EXPECT_FALSE(popup.deleteMyData->ActiveSelf());
    EXPECT_TRUE(popup.adsOn->ActiveSelf());
    EXPECT_FALSE(popup.adsOff->ActiveSelf());
    driver.Tap(popup.closeSettingsButtons[0]->GetNode());
    driver.Tap(popup.processDeleteDataButton->GetNode());
    EXPECT_EQ(deletions, 1) << "a closed popup relays nothing";
}

TEST_F(CoreGameScreenTest, SoundsMarkKeysTheFirstWrongCellAndASolvedBoard) {
    auto sounds = std::make_shared<testing::RecordingSoundPlayer>(driver);
    screen->SetSoundPlayer(sounds);
    // Cells 1 (priority 1) and 3 (priority 1) editable; only cell 3 will be wrong.
    screen->Init("2,!7,6,!9,5,1,4,3,8", 0);
    // Cell 1 gets its right number and OK moves on to cell 3, where 8 is wrong: 8 + 5 + 1 is 14,
    // not 15. Two digits and one OK make three key sounds.
    Type({7});
    Press(parts.ok);
    Type({8});
    ASSERT_EQ(sounds->played.size(), 3u);
    for (const auto& [sound, at] : sounds->played) {
        EXPECT_EQ(sound, sound::GameSound::KeyPress);
    }
    // Cleared so that the next count starts with the OK press: its key sound is entry 0 and Wrong
    // is entry 1.
    sounds->played.clear();
    const double start = driver.time;
    Press(parts.ok);
    driver.Advance(1.0);
    ASSERT_EQ(sounds->played.size(), 2u);
    EXPECT_EQ(sounds->played[1].first, sound::GameSound::Wrong);
    // Cell 3 is at row 1, column 0, so its priority 1 puts it 0.1 after the start; the tolerance
    // allows for the frame steps.
    EXPECT_NEAR(sounds->played[1].second - start, 0.1, 0.02) << "as the wrong cell lights up";

    sounds->played.clear();
    driver.Tap(CellAt(3).GetNode());
    Type({9});
    Press(parts.ok);
    driver.Advance(1.0);
    // Key sounds for the 9 and for OK, then Correct; selecting a cell by tapping it makes no
    // sound.
    ASSERT_EQ(sounds->played.size(), 3u);
    EXPECT_EQ(sounds->played[2].first, sound::GameSound::Correct);
    EXPECT_EQ(wins, 1);
}

TEST_F(CoreGameScreenTest, TheDebugControlFillsTheBoardAndShowsOnlyInDebugBuilds) {
    auto& button = testing::MakeButton(screen->GetNode(), "Cheat", {40, 1800, 200, 80});
    auto& marker = button.GetNode().AddComponent<CheatCompleteNumbersButton>();
    // Adding the component already sets the button's visibility by the kind of build; ShowFor then
    // lets both outcomes be tested in a single build.
    EXPECT_EQ(button.GetNode().ActiveSelf(), CheatCompleteNumbersButton::IsDebugBuild());
    marker.ShowFor(false);
    EXPECT_FALSE(button.GetNode().ActiveSelf()) << "hidden in a release build";
    marker.ShowFor(true);

    screen->Init(Level5x5, 0);
    // Fills the empty cells but does not check them, so the win still needs OK and the whole wave.
    // Its last cell has priority 8, which gives 8 * 0.1 + 0.5 = 1.3, within the 1.5 advanced
    // below.
    screen->CheatCompleteNumbers();
    EXPECT_EQ(CellAt(0).label->Text(), "17");
    EXPECT_EQ(CellAt(24).label->Text(), "9");
    Press(parts.ok);
    driver.Advance(1.5);
    EXPECT_EQ(wins, 1);
}

TEST_F(CoreGameScreenTest, TheHintLadderStartsOverWhenTheBoardChangesAndWaitsForPopups) {
    std::vector<hints::HintStep> steps;
    subscriptions.push_back(
        screen->HintUsed.SubscribeScoped([&](hints::HintStep step) { steps.push_back(step); }));
    screen->Init(Level3x3, 0);
    screen->ShowTutorial();
    EXPECT_FALSE(Key(SDLK_h)) << "a popup holds the hint back";
    EXPECT_TRUE(Key(SDLK_ESCAPE));

    // Repeated presses climb the ladder, MarkLine first and then Explain. The press made behind
    // the popup must not count as a step, or the list compared below would be longer.
    EXPECT_TRUE(Key(SDLK_h));
    EXPECT_TRUE(Key(SDLK_h));
    Type({3});  // any entry starts the ladder over
    for (int id = 0; id < 9; ++id) {
        EXPECT_FALSE(CellAt(id).HintMarked()) << id;
    }
    EXPECT_TRUE(Key(SDLK_h));
    EXPECT_EQ(steps,
              (std::vector<hints::HintStep>{hints::HintStep::MarkLine, hints::HintStep::Explain,
                                            hints::HintStep::MarkLine}));
    // Built by hand because Key sets no modifiers.
    engine::ui::KeyEvent controlH;
    controlH.key = SDLK_h;
    controlH.modifiers = KMOD_LCTRL;
    EXPECT_FALSE(screen->OnKeyDown(controlH)) << "Ctrl+H is no hint";
    EXPECT_EQ(steps.size(), 3U);
}

}  // namespace
}  // namespace quendle::core_game::screen

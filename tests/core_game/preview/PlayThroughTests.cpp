// Whole levels played in the preview with real taps: a failed check first, then the win event
// and the win screen of the next level.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PreviewDriver.h"
#include "core_game/screen/CoreGameScreen.h"
#include "core_game/screen/WinGameScreen.h"

namespace quendle::core_game::preview {
namespace {

using testing::PreviewDriver;

// The whole event text must match, number included, so "WinLevel 7" is not found in "WinLevel 70".
// The cast is there because the driver has no const access to its preview; the events are only
// read.
bool Happened(const PreviewDriver& driver, const std::string& event) {
    const auto& events = const_cast<PreviewDriver&>(driver).Preview().Events();
    return std::find(events.begin(), events.end(), event) != events.end();
}

// Numbers are entered digit by digit as a player would: 12 taps Key1 and then Key2.
void TypeNumber(PreviewDriver& driver, int number) {
    for (char digit : std::to_string(number)) {
        driver.Tap(std::string("CoreGameScreen/Keyboard/Key") + digit);
    }
}

class PlayThroughTest : public ::testing::TestWithParam<int> {};

TEST_P(PlayThroughTest, AFailedCheckThenTheSolutionWinsAndShowsTheNextLevel) {
    const int levelNumber = GetParam();
    PreviewOptions options;
    options.screen = PreviewMode::GameScreenKey;
    options.levelNumber = levelNumber;
    PreviewDriver driver(options);
    // This reference belongs to the screen of the level being played. After the tap on NextLevel
    // the preview is asked for its screen again.
    screen::CoreGameScreen& screen = *driver.Preview().GameScreen();
    const auto* model = screen.CurrentGrid()->Model();
    ASSERT_NE(model, nullptr);
    const int size = model->Size();
    // Level numbers count from 0 inside and from 1 on the screen: level 7 is titled "LEVEL 8", and
    // its win screen offers "NEXT LEVEL 9".
    EXPECT_EQ(screen.titleText->Text(), "LEVEL " + std::to_string(levelNumber + 1));

    // Fill every editable cell with OK walking the selection; the first one wrong.
    std::vector<int> editable;
    for (const auto& cell : model->Cells()) {
        if (cell.Editable) {
            editable.push_back(cell.Id);
        }
    }
    ASSERT_FALSE(editable.empty());
    for (std::size_t i = 0; i < editable.size(); ++i) {
        // Nothing in the loop selects a cell. The first one must be selected from the start, and
        // each OK must move on to the next editable cell in board order.
        ASSERT_EQ(screen.CurrentGrid()->SelectedCell()->Id(), editable[i]);
        const int hidden = model->Cell(editable[i]).HiddenValue;
        // The wrong number is a single digit that never equals the hidden one: 5 becomes 6, 9
        // becomes 1 and 14 becomes 6.
        TypeNumber(driver, i == 0 ? (hidden % 9) + 1 : hidden);
        driver.Tap("CoreGameScreen/Keyboard/KeyOK");
    }
    EXPECT_TRUE(screen.blocker->ActiveSelf()) << "the last OK checks the full board";
    // The extra tenth of a second takes the clock past the end of the check, so its outcome is in
    // when the lines below look.
    driver.Advance(model->CheckDuration() + 0.1);
    EXPECT_FALSE(screen.blocker->ActiveSelf()) << "the check failed";
    EXPECT_FALSE(Happened(driver, "WinLevel " + std::to_string(levelNumber)));

    // Correct the wrong cell and check again.
    const std::string grid =
        "CoreGameScreen/Board/Grid" + std::to_string(size) + "x" + std::to_string(size);
    // The walk has left the first cell behind, so it is selected again by a tap, and its wrong
    // number is cleared before the right one is typed.
    driver.Tap(grid + "/Cell" + std::to_string(editable[0]));
    driver.Tap("CoreGameScreen/Keyboard/KeyClear");
    TypeNumber(driver, model->Cell(editable[0]).HiddenValue);
    driver.Tap("CoreGameScreen/Keyboard/KeyOK");
    driver.Advance(model->CheckDuration() + 0.1);
    EXPECT_TRUE(Happened(driver, "WinLevel " + std::to_string(levelNumber)));

    // The win event is there as soon as the check ends, but the win screen is given a little more
    // time to appear.
    driver.Advance(0.6);
    ASSERT_NE(driver.Preview().WinScreen(), nullptr);
    EXPECT_EQ(driver.Preview().WinScreen()->labelNextLevelButton->Text(),
              "NEXT LEVEL " + std::to_string(levelNumber + 2));
    driver.Tap("WinScreen/NextLevel");
    EXPECT_TRUE(Happened(driver, "NextLevelButtonClick " + std::to_string(levelNumber + 1)));
    ASSERT_NE(driver.Preview().GameScreen(), nullptr);
    EXPECT_EQ(driver.Preview().GameScreen()->titleText->Text(),
              "LEVEL " + std::to_string(levelNumber + 2));
}

// Catalogue levels 7 (3x3), 20 (4x4) and 60 (5x5).
INSTANTIATE_TEST_SUITE_P(EachSize, PlayThroughTest, ::testing::Values(7, 20, 60),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
}  // namespace quendle::core_game::preview

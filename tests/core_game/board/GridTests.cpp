/*
 * Plays levels on a grid the way a player would, by taps, digits and steps, and watches the events
 * it raises. A level is a comma-separated text in which an exclamation mark makes a cell editable;
 * stepping on with no cell left empty starts a check, whose wave runs over the cells before
 * success or failure is reported. The timing tests advance the frame driver to just before and
 * just after that moment. The rest cover the cheat, the win screen, destruction during a check and
 * bad set-ups.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core_game/board/Grid.h"
#include "support/BoardTestScene.h"

namespace quendle::core_game::board {
namespace {

using testing::FrameDriver;

struct Events {
    int animate = 0;
    int success = 0;
    int fail = 0;
};

class GridTest : public ::testing::Test {
protected:
    FrameDriver driver;
    Events events;

    Grid& Make(int size, std::vector<int> priorities = {}) {
        Grid& grid = testing::MakeGrid(*driver.canvas, size, std::move(priorities));
        // The subscriptions are kept in the fixture because a scoped one ends when it is
        // destroyed; dropped here, the counters would stay at 0.
        subscriptions.push_back(grid.OnAnimateCells.SubscribeScoped([this] { ++events.animate; }));
        subscriptions.push_back(
            grid.OnCheckGridSuccess.SubscribeScoped([this] { ++events.success; }));
        subscriptions.push_back(grid.OnCheckGridFail.SubscribeScoped([this] { ++events.fail; }));
        return grid;
    }

    // Goes through the driver's tap on the cell's node, so the cell's own button decides whether
    // the tap counts.
    void TapCell(Grid& grid, int id) {
        driver.Tap(grid.cells[static_cast<std::size_t>(id)]->GetNode());
    }

    // Declared after the driver and the counters, so the callbacks are disconnected before either
    // is destroyed.
    std::vector<engine::events::ScopedSubscription> subscriptions;
};

TEST_F(GridTest, SetUpSelectsTheFirstEmptyCellAndTapsMoveTheSelection) {
    Grid& grid = Make(3);
    grid.InitForGameScreen("2,!7,6,9,!5,1,4,3,8", 3);

    EXPECT_EQ(grid.Size(), 3);
    ASSERT_NE(grid.SelectedCell(), nullptr);
    EXPECT_EQ(grid.SelectedCell()->Id(), 1);
    EXPECT_EQ(grid.cells[0]->label->Text(), "2");
    EXPECT_EQ(grid.cells[1]->label->Text(), "");

    TapCell(grid, 0);
    EXPECT_EQ(grid.SelectedCell()->Id(), 1) << "a given cell ignores taps";
    TapCell(grid, 4);
    EXPECT_EQ(grid.SelectedCell()->Id(), 4);
    EXPECT_EQ(grid.cells[1]->State(), CellState::Deselected);
    EXPECT_EQ(grid.cells[4]->State(), CellState::Selected);

    EXPECT_TRUE(grid.TypeDigit(5));
    EXPECT_EQ(grid.cells[4]->label->Text(), "5");
    EXPECT_EQ(grid.cells[4]->Value(), 5);
}

TEST_F(GridTest, TheCheckResultFollowsTheWaveByItsLongestDelayPlusHalfASecond) {
    // A diagonal sweep: priority = row + column, so the last cell starts at 0.4 s.
    Grid& grid = Make(3, {0, 1, 2, 1, 2, 3, 2, 3, 4});
    grid.InitForGameScreen("2,!7,6,9,!5,1,4,3,!8", 3);
    grid.TypeDigit(7);
    grid.NextStep();
    grid.TypeDigit(4);  // wrong: 5
    grid.NextStep();
    grid.TypeDigit(8);

    // Cell 8 was the last one to fill, so this step starts the check, and the cells take their new
    // states at once although their fades are delayed.
    grid.NextStep();
    EXPECT_EQ(events.animate, 1);
    EXPECT_TRUE(grid.IsChecking());
    EXPECT_EQ(grid.cells[4]->State(), CellState::Wrong);
    EXPECT_EQ(grid.cells[0]->State(), CellState::Correct) << "given cells flash as correct";

    // The highest priority is 4, so the last cell starts at 4 x 0.1 = 0.4 s and the result is due
    // at 0.9 s. This stops two frames short, and the three frames that follow end one frame past
    // it.
    driver.Advance(0.9 - 2 * FrameDriver::Step);
    EXPECT_EQ(events.fail, 0) << "not before 4 x 0.1 + 0.5 s";
    driver.Advance(3 * FrameDriver::Step);
    EXPECT_EQ(events.fail, 1);
    EXPECT_EQ(events.success, 0);
    EXPECT_FALSE(grid.IsChecking());
    EXPECT_EQ(grid.SelectedCell(), nullptr);

    driver.Advance(1.0);
    EXPECT_FLOAT_EQ(grid.cells[4]->bgWrong->Alpha(), 1.0f) << "the wrong cell stays marked";
    EXPECT_FLOAT_EQ(grid.cells[1]->bgCorrect->Alpha(), 0.0f) << "a right cell has flashed out";

    // Fix the wrong cell and check again.
    TapCell(grid, 4);
    EXPECT_EQ(grid.cells[4]->State(), CellState::Selected);
    // The wrong 4 is removed before the 5 is typed, so that the new digit stands alone in the
    // cell.
    grid.ClearSelectedCell();
    grid.TypeDigit(5);
    grid.NextStep();
    EXPECT_EQ(events.animate, 2);
    driver.Advance(1.0);
    EXPECT_EQ(events.success, 1);
}

TEST_F(GridTest, ALevelWithoutEditableCellsIsCheckedAtSetUp) {
    // The middle cell's priority of 3 is the longest delay, so the result is due at 0.3 + 0.5 =
    // 0.8 s, between the two moments checked: 0.75 s and 0.85 s.
    Grid& grid = Make(3, {0, 0, 0, 0, 3, 0, 0, 0, 0});
    grid.InitForGameScreen("2,7,6,9,5,1,4,3,8", 3);
    EXPECT_EQ(events.animate, 1);
    driver.Advance(0.75);
    EXPECT_EQ(events.success, 0);
    driver.Advance(0.1);
    EXPECT_EQ(events.success, 1);
}

TEST_F(GridTest, CheatFillsTheBoardAndTheNextOkWins) {
    Grid& grid = Make(4);
    grid.InitForGameScreen("!16,3,2,!13,5,10,11,8,9,6,7,12,!4,15,14,!1", 4);
    grid.CheatCompleteNumbers();
    EXPECT_EQ(grid.cells[0]->label->Text(), "16");
    EXPECT_EQ(grid.cells[15]->label->Text(), "1");
    EXPECT_EQ(events.animate, 0) << "no check runs";
    // The cheat fills in the numbers without starting a check, so a step is still needed for the
    // win. With no priorities passed in, 0.6 s is enough for the result.
    grid.NextStep();
    driver.Advance(0.6);
    EXPECT_EQ(events.success, 1);
}

TEST_F(GridTest, TheWinScreenBoardShowsTheSolutionAndIgnoresTaps) {
    Grid& grid = Make(3);
    grid.InitForWinScreen("2,!7,6,9,!5,1,4,3,!8");
    // A size of 0 shows that the board is not set up for play: it displays the hidden numbers in
    // the given colour and selects nothing.
    EXPECT_EQ(grid.Size(), 0);
    EXPECT_EQ(grid.cells[4]->label->Text(), "5");
    EXPECT_EQ(grid.cells[4]->label->GetColor(), grid.cells[4]->givenTextColor);
    TapCell(grid, 4);
    EXPECT_EQ(grid.SelectedCell(), nullptr);
    EXPECT_EQ(events.animate, 0);
}

TEST_F(GridTest, DestroyingTheBoardDuringTheWaveRaisesNoResult) {
    Grid& grid = Make(3);
    grid.InitForGameScreen("2,7,6,9,5,1,4,3,8", 3);
    // A level with no editable cells is checked at set-up, so the board goes while its result is
    // still pending.
    driver.scene.Destroy(grid.GetNode());
    driver.Advance(1.0);
    EXPECT_EQ(events.success, 0);
}

TEST_F(GridTest, ABadLevelOrAMissingCellFailsTheSetUp) {
    Grid& grid = Make(3);
    EXPECT_THROW(grid.InitForGameScreen("2,7,6,9,x,1,4,3,8", 3), std::invalid_argument);
    EXPECT_THROW(grid.InitForGameScreen("2,7,6", 3), std::out_of_range);
    // Empties the grid's reference to one cell. The level used next is a good one, because
    // std::invalid_argument and std::out_of_range both derive from std::logic_error and a bad
    // level would satisfy this check as well.
    grid.cells[2].Reset();
    EXPECT_THROW(grid.InitForGameScreen("2,7,6,9,5,1,4,3,8", 3), std::logic_error);
}

}  // namespace
}  // namespace quendle::core_game::board

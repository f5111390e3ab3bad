/*
 * Checks undo and redo through a whole grid: typed digits, clears and filled cells must be taken
 * back and made again in order, with the selection following the cell concerned. A counter fed by
 * the grid's change event shows which calls really changed the board. The tests also cover when
 * history is refused, during a check, and when it is emptied, by a new level.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core_game/board/Grid.h"
#include "support/BoardTestScene.h"

namespace quendle::core_game::board {
namespace {

using testing::FrameDriver;

class GridHistoryTest : public ::testing::Test {
protected:
    FrameDriver driver;

    Grid& Make() {
        Grid& grid = testing::MakeGrid(*driver.canvas, 3, {0, 1, 2, 1, 2, 3, 2, 3, 4});
        changes = grid.OnValuesChanged.SubscribeScoped([this] { ++changed; });
        return grid;
    }

    static std::vector<int> Values(const Grid& grid) { return grid.Model()->Values(); }

    int changed = 0;
    // Declared last so that it is destroyed first, before the counter its callback writes to and
    // the driver that holds the scene.
    engine::events::ScopedSubscription changes;
};

constexpr int E = BoardCell::UndefinedValue;

TEST_F(GridHistoryTest, UndoAndRedoWalkEveryDigitClearAndFillOfTheLevel) {
    Grid& grid = Make();
    grid.InitForGameScreen("2,!7,6,9,!5,1,4,3,!8", 3);
    grid.TypeDigit(7);  // cell 1
    grid.NextStep();    // to cell 4
    grid.TypeDigit(4);
    grid.ClearSelectedCell();  // cell 4 empty again
    grid.ClearSelectedCell();  // nothing to clear: no entry
    ASSERT_TRUE(grid.FillCell(8, 8));
    // The 7, the 4, the clear and the fill make four changes; the second clear found an empty cell
    // and raised nothing.
    EXPECT_EQ(changed, 4);
    EXPECT_EQ(Values(grid), (std::vector<int>{2, 7, 6, 9, E, 1, 4, 3, 8}));

    EXPECT_TRUE(grid.Undo());
    EXPECT_EQ(Values(grid), (std::vector<int>{2, 7, 6, 9, E, 1, 4, 3, E}));
    EXPECT_EQ(grid.SelectedCell()->Id(), 8);
    EXPECT_TRUE(grid.Undo());
    EXPECT_EQ(grid.cells[4]->label->Text(), "4") << "the clear is taken back";
    EXPECT_EQ(grid.SelectedCell()->Id(), 4);
    EXPECT_TRUE(grid.Undo());
    EXPECT_TRUE(grid.Undo());
    EXPECT_EQ(Values(grid), (std::vector<int>{2, E, 6, 9, E, 1, 4, 3, E}));
    EXPECT_FALSE(grid.Undo());

    EXPECT_TRUE(grid.Redo());
    EXPECT_TRUE(grid.Redo());
    EXPECT_EQ(Values(grid), (std::vector<int>{2, 7, 6, 9, 4, 1, 4, 3, E}));
    grid.TypeDigit(5);  // a new entry: what was undone is gone
    EXPECT_FALSE(grid.Redo());
    // Four edits, then four undos and two redos, then the last digit. The refused undo and redo
    // raised no event.
    EXPECT_EQ(changed, 4 + 6 + 1);
}

TEST_F(GridHistoryTest, RefusedDuringTheCheckAndAvailableAfterAFailedOne) {
    Grid& grid = Make();
    grid.InitForGameScreen("2,!7,6,9,!5,1,4,3,8", 3);
    grid.TypeDigit(7);
    grid.NextStep();
    grid.TypeDigit(4);  // wrong: 5
    // Cell 4 is the last editable one and no cell is empty, so this step starts the check instead
    // of moving the selection.
    grid.NextStep();
    ASSERT_TRUE(grid.IsChecking());
    EXPECT_FALSE(grid.Undo());
    EXPECT_FALSE(grid.FillCell(4, 5));
    EXPECT_EQ(grid.cells[4]->Value(), 4);

    // Two frames past the check's length, so the failed result has surely been raised.
    driver.Advance(grid.Model()->CheckDuration() + 2 * FrameDriver::Step);
    ASSERT_FALSE(grid.IsChecking());
    EXPECT_TRUE(grid.Undo());
    EXPECT_EQ(grid.cells[4]->Value(), E);
    EXPECT_TRUE(grid.Redo());
    EXPECT_EQ(grid.cells[4]->Value(), 4);
}

TEST_F(GridHistoryTest, ANewLevelStartsWithAnEmptyHistory) {
    Grid& grid = Make();
    grid.InitForGameScreen("2,!7,6,9,!5,1,4,3,8", 3);
    grid.TypeDigit(7);
    // Cell 1 was typed into before and is a given cell now, so an entry left over from the old
    // level would undo into a number the player may not change.
    grid.InitForGameScreen("2,7,6,9,!5,1,4,3,8", 3);
    EXPECT_FALSE(grid.CanUndo());
    EXPECT_FALSE(grid.Undo());
}

TEST_F(GridHistoryTest, FillRefusesAGivenCellAndMarksRingExactlyTheCellsAsked) {
    Grid& grid = Make();
    grid.InitForGameScreen("2,!7,6,9,!5,1,4,3,8", 3);
    EXPECT_FALSE(grid.FillCell(0, 3));
    EXPECT_EQ(grid.cells[0]->Value(), 2);
    grid.MarkCells({0, 4, 8});
    EXPECT_TRUE(grid.cells[4]->HintMarked());
    EXPECT_FALSE(grid.cells[1]->HintMarked());
    // An empty list takes the marks off, as a call replaces the marked cells and does not add to
    // them.
    grid.MarkCells({});
    EXPECT_FALSE(grid.cells[4]->HintMarked());
}

}  // namespace
}  // namespace quendle::core_game::board

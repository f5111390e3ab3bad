/*
 * Tests BoardModel, the state behind a square number puzzle: reading a level, typing digits,
 * moving the selection and checking the answer. A level is a comma-separated list in row order,
 * where "!" marks a cell the player fills and hides its number. A game starts with
 * InitForGameScreen, then cells are selected and digits typed. NextStep moves to the next empty
 * cell and returns false, or, when none is left, marks the cells and returns true. CheckGrid then
 * gives the verdict.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <numeric>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core_game/board/BoardModel.h"

namespace quendle::core_game::board {
namespace {

using ::testing::ElementsAre;

// Lo Shu: 2 7 6 / 9 5 1 / 4 3 8.
constexpr const char* MiddleOnly = "2,7,6,9,!5,1,4,3,8";
// The same square with every number hidden, for tests that fill the whole board.
constexpr const char* AllEditable3x3 = "!2,!7,!6,!9,!5,!1,!4,!3,!8";

// The length of this list sets how many cells the model has. Zero priorities mean that no cell's
// highlight is delayed.
std::vector<int> Priorities(int count) {
    return std::vector<int>(static_cast<std::size_t>(count), 0);
}

/// A model with every highlight change recorded.
struct Board {
    // When priorities are passed they alone size the board, and cellCount is not used.
    explicit Board(int cellCount, std::vector<int> priorities = {})
        : model(priorities.empty() ? Priorities(cellCount) : std::move(priorities)) {
        // The listener captures this, so a Board must stay where it was built: a copy's or moved
        // object's listener would still write to the old one.
        model.SetStateListener(
            [this](const CellStateChange& change) { changes.push_back(change); });
    }

    std::vector<CellState> States() const {
        std::vector<CellState> states;
        for (const auto& cell : model.Cells()) {
            states.push_back(cell.State);
        }
        return states;
    }

    BoardModel model;
    std::vector<CellStateChange> changes;
};

TEST(BoardModelSetUp, TokensBecomeGivenAndEditableCellsInListOrder) {
    Board board(9);
    // Spaces around a number are ignored, and the tenth token is never parsed, since nine cells
    // are already filled. Token "!5" becomes an empty cell with 5 as its hidden number.
    board.model.InitForGameScreen(" 2,7 ,6,9,!5,1,4,3,8,extra", 3);

    EXPECT_EQ(board.model.Size(), 3);
    const auto& cells = board.model.Cells();
    EXPECT_FALSE(cells[0].Editable);
    EXPECT_EQ(cells[0].Value, 2);
    EXPECT_EQ(cells[1].Value, 7);
    EXPECT_TRUE(cells[4].Editable);
    EXPECT_EQ(cells[4].Value, BoardCell::UndefinedValue);
    EXPECT_EQ(cells[4].HiddenValue, 5);
    EXPECT_EQ(cells[8].Value, 8);
    EXPECT_EQ(cells[0].HiddenValue, 0) << "a given cell has no hidden number";
    EXPECT_FALSE(board.model.SelectedCell());
}

TEST(BoardModelSetUp, WinScreenShowsEverySolutionAsGiven) {
    Board board(9);
    // Here the "!" numbers go straight into Value, so the solution is visible and nothing can be
    // edited.
    board.model.InitForWinScreen(AllEditable3x3);

    EXPECT_EQ(board.model.Size(), 0);
    for (const auto& cell : board.model.Cells()) {
        EXPECT_FALSE(cell.Editable);
    }
    EXPECT_EQ(board.model.Cell(0).Value, 2);
    EXPECT_EQ(board.model.Cell(4).Value, 5);
}

TEST(BoardModelSetUp, BadLevelsFailWithoutChangingTheBoard) {
    Board board(9);
    board.model.InitForGameScreen(MiddleOnly, 3);

    // The four failures are a token that is no number, a "!" without a number, too few tokens and
    // an empty last token. Too few tokens give out_of_range, the others invalid_argument.
    EXPECT_THROW(board.model.InitForGameScreen("2,7,x,9,!5,1,4,3,8", 3), std::invalid_argument);
    EXPECT_THROW(board.model.InitForGameScreen("2,7,6,9,!,1,4,3,8", 3), std::invalid_argument);
    EXPECT_THROW(board.model.InitForGameScreen("2,7,6,9,!5,1,4,3", 3), std::out_of_range);
    EXPECT_THROW(board.model.InitForWinScreen("2,7,6,9,!5,1,4,3,"), std::invalid_argument)
        << "a trailing comma makes an empty last token";
    EXPECT_EQ(board.model.Cell(4).HiddenValue, 5);
    EXPECT_EQ(board.model.Cell(2).Value, 6);
}

// --- typing ---------------------------------------------------------------------------------

struct TypingCase {
    // Side of the board, which decides whether a second digit is appended or replaces the first.
    int size;
    int before;
    // Typed in order, each result being the starting value for the next digit.
    std::vector<int> digits;
    int after;
};

// On a 3x3 board each digit replaces the value. On larger boards a digit is appended while the
// cell holds exactly one digit, and otherwise starts a new number. Typing 1, 2, 3, 4 therefore
// gives 1, 12, 3, 34. A leading 0 vanishes, since 0 followed by 4 makes 4.
TEST(BoardModelTyping, DigitsReplaceOnThreeByThreeAndMakeTwoDigitNumbersOnLargerBoards) {
    const int empty = BoardCell::UndefinedValue;
    const TypingCase cases[] = {
        {3, empty, {4}, 4},     {3, 7, {3}, 3},           {3, empty, {1, 2, 3}, 3},
        {3, empty, {0}, 0},     {3, 0, {9}, 9},           {4, empty, {1}, 1},
        {4, empty, {1, 2}, 12}, {4, empty, {1, 2, 3}, 3}, {4, empty, {1, 2, 3, 4}, 34},
        {4, empty, {0}, 0},     {4, 0, {4}, 4},           {5, 0, {4}, 4},
        {5, empty, {2, 5}, 25}, {5, 25, {6}, 6},          {5, 9, {9}, 99},
        {5, 99, {0, 7}, 7},
    };
    for (const auto& c : cases) {
        int value = c.before;
        for (int digit : c.digits) {
            value = BoardModel::ApplyDigit(c.size, value, digit);
        }
        EXPECT_EQ(value, c.after) << c.size << "x" << c.size << " from " << c.before << ", "
                                  << ::testing::PrintToString(c.digits);
    }
}

// An empty cell and a cell holding 0 must stay distinct, because 0 is a number the player can
// type.
TEST(BoardModelTyping, DigitCountTreatsEmptyAsNoDigitsAndZeroAsOne) {
    EXPECT_EQ(BoardModel::GetCountDigitsInCell(BoardCell::UndefinedValue), 0);
    EXPECT_EQ(BoardModel::GetCountDigitsInCell(0), 1);
    EXPECT_EQ(BoardModel::GetCountDigitsInCell(9), 1);
    EXPECT_EQ(BoardModel::GetCountDigitsInCell(10), 2);
    EXPECT_EQ(BoardModel::GetCountDigitsInCell(99), 2);
    EXPECT_EQ(BoardModel::GetCountDigitsInCell(100), 3);
}

TEST(BoardModelTyping, KeysGoToTheSelectedCellOnlyAndClearKeepsTheSelection) {
    Board board(16);
    board.model.InitForGameScreen("!16,2,3,!13,5,11,10,8,9,7,6,12,4,14,15,1", 4);
    EXPECT_FALSE(board.model.TypeDigit(3)) << "nothing selected: ignored";
    EXPECT_FALSE(board.model.ClearSelectedCell());

    // With nothing selected NextStep takes the first empty editable cell, here 0, and returns
    // false because the board is not full yet.
    ASSERT_TRUE(board.model.NextStep() == false);
    ASSERT_EQ(board.model.SelectedCell(), 0);
    board.model.TypeDigit(1);
    board.model.TypeDigit(6);
    EXPECT_EQ(board.model.Cell(0).Value, 16);

    EXPECT_TRUE(board.model.ClearSelectedCell());
    EXPECT_EQ(board.model.Cell(0).Value, BoardCell::UndefinedValue);
    EXPECT_TRUE(board.model.ClearSelectedCell()) << "clearing an empty cell keeps it empty";
    EXPECT_EQ(board.model.Cell(0).Value, BoardCell::UndefinedValue);
    EXPECT_EQ(board.model.SelectedCell(), 0);

    board.model.TypeDigit(0);
    EXPECT_TRUE(board.model.Cell(0).HasValue()) << "a typed 0 fills the cell";
    // Cells 0 and 3 are the editable ones. The typed 0 counts as a number, so the search passes on
    // to 3.
    EXPECT_EQ(board.model.GetNextEmptyCell(), 3);
}

// --- selection and the OK key ----------------------------------------------------------------

TEST(BoardModelSelection, TapsSelectEditableCellsOnly) {
    Board board(9);
    board.model.InitForGameScreen("!2,7,!6,9,!5,1,4,3,8", 3);
    // Dropping whatever set-up recorded lets the check below show that tapping a given cell
    // reports nothing.
    board.changes.clear();

    board.model.OnCellClick(1);
    EXPECT_FALSE(board.model.SelectedCell()) << "a given cell is ignored";
    EXPECT_TRUE(board.changes.empty());

    // The second tap must also deselect cell 2, since only one cell may be selected at a time.
    board.model.OnCellClick(2);
    board.model.OnCellClick(4);
    EXPECT_EQ(board.model.SelectedCell(), 4);
    EXPECT_THAT(board.States(),
                ElementsAre(CellState::Deselected, CellState::Deselected, CellState::Deselected,
                            CellState::Deselected, CellState::Selected, CellState::Deselected,
                            CellState::Deselected, CellState::Deselected, CellState::Deselected));
    const auto changesBefore = board.changes.size();
    board.model.OnCellClick(4);
    EXPECT_EQ(board.changes.size(), changesBefore) << "tapping the selected cell changes nothing";
}

struct NextEmptyCase {
    const char* name;
    std::vector<int> filled;  // editable cells given a value first
    // No value means the case runs without a selection.
    std::optional<int> selected;
    std::optional<int> expected;
};

TEST(BoardModelSelection, NextEmptyCellSearchesAfterTheSelectionAndWrapsAround) {
    // Editable cells: 0, 2, 4, 6, 8.
    const char* level = "!2,7,!6,9,!5,1,!4,3,!8";
    // The search runs from the cell after the selection to the end, then from cell 0 up to the
    // selection itself. With 8 selected and 0 and 2 filled, it wraps, skips both and finds 4.
    const NextEmptyCase cases[] = {
        {"nothing selected starts at the first cell", {}, std::nullopt, 0},
        {"the next editable empty cell after the selection", {}, 2, 4},
        {"given and filled cells are skipped", {4}, 2, 6},
        {"from the last cell it wraps to the first empty one", {}, 8, 0},
        {"wrapping skips filled cells at the start", {0, 2}, 8, 4},
        {"the selected cell itself is the last candidate", {0, 2, 4, 8}, 6, 6},
        {"wraps past the end to a cell before the selection", {8}, 6, 0},
        {"none when every editable cell holds a number", {0, 2, 4, 6, 8}, 4, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Board board(9);
        board.model.InitForGameScreen(level, 3);
        for (int id : c.filled) {
            // Digits go to the selected cell, so each cell is tapped before it is filled.
            board.model.OnCellClick(id);
            board.model.TypeDigit(1);
        }
        // Filling leaves its last cell selected, so each case sets its own selection or removes
        // it. CheckGrid serves only to clear it here, and its verdict is ignored.
        if (c.selected) {
            board.model.OnCellClick(*c.selected);
        } else {
            board.model.CheckGrid();  // clears the selection
        }
        EXPECT_EQ(board.model.GetNextEmptyCell(), c.expected);
    }
}

TEST(BoardModelSelection, OkMovesTheSelectionAndReselectsTheOnlyEmptyCell) {
    Board board(9);
    board.model.InitForGameScreen("!2,7,!6,9,5,1,4,3,8", 3);

    EXPECT_FALSE(board.model.NextStep());
    EXPECT_EQ(board.model.SelectedCell(), 0);
    board.model.TypeDigit(2);
    EXPECT_FALSE(board.model.NextStep());
    EXPECT_EQ(board.model.SelectedCell(), 2);
    EXPECT_EQ(board.States()[0], CellState::Deselected) << "the previous cell is deselected";

    board.changes.clear();
    EXPECT_FALSE(board.model.NextStep()) << "only the selected cell is empty: it stays selected";
    EXPECT_EQ(board.model.SelectedCell(), 2);
    // Reselecting through OK does report a change, from Selected to Selected, unlike a tap on the
    // selected cell, which reports none.
    ASSERT_EQ(board.changes.size(), 1u);
    EXPECT_EQ(board.changes[0].Previous, CellState::Selected);
    EXPECT_EQ(board.changes[0].State, CellState::Selected);
}

TEST(BoardModelSelection, ArrowsMoveToTheNearestEditableCellInThatDirection) {
    // 4x4, editable cells marked: row 0: e . e .   row 1: . e . .   row 2: . . . e   row 3: e . . .
    Board board(16);
    board.model.InitForGameScreen("!16,2,!3,13,5,!11,10,8,9,7,6,!12,!4,14,15,1", 4);

    // Without a selection the direction plays no part.
    EXPECT_TRUE(board.model.MoveSelection(Direction::Down));
    EXPECT_EQ(board.model.SelectedCell(), 0) << "nothing selected: the first editable cell";
    EXPECT_TRUE(board.model.MoveSelection(Direction::Right));
    EXPECT_EQ(board.model.SelectedCell(), 2) << "the same row first, over a given cell";
    EXPECT_TRUE(board.model.MoveSelection(Direction::Down));
    EXPECT_EQ(board.model.SelectedCell(), 5) << "no cell below in column 2: the nearest column";
    // Sideways offset outweighs distance along the arrow. From cell 5 (row 1, column 1), cell 12
    // is one column off and wins over cell 11, which is in a nearer row but two columns off.
    EXPECT_TRUE(board.model.MoveSelection(Direction::Down));
    EXPECT_EQ(board.model.SelectedCell(), 12) << "columns 0 and 2 tie: list order decides";
    EXPECT_FALSE(board.model.MoveSelection(Direction::Down)) << "nothing further down";
    EXPECT_EQ(board.model.SelectedCell(), 12);
    // Nothing editable lies to the right in row 3, so the nearest row decides: cell 11 in row 2
    // beats cell 5 in row 1 and cell 2 in row 0.
    EXPECT_TRUE(board.model.MoveSelection(Direction::Right));
    EXPECT_EQ(board.model.SelectedCell(), 11);
    EXPECT_TRUE(board.model.MoveSelection(Direction::Up));
    EXPECT_EQ(board.model.SelectedCell(), 2);
    EXPECT_EQ(board.States()[11], CellState::Deselected);
}

// --- the check --------------------------------------------------------------------------------

TEST(BoardModelCheck, OnlyTheHiddenSolutionPasses) {
    // The reflection 6 7 2 / 1 5 9 / 8 3 4 is a valid magic square, but not this level's.
    Board board(9);
    board.model.InitForGameScreen(AllEditable3x3, 3);
    ASSERT_FALSE(board.model.NextStep()) << "set-up ends by selecting the first empty cell";
    const int reflection[] = {6, 7, 2, 1, 5, 9, 8, 3, 4};
    // Typing by index works because NextStep visits the empty cells in list order, so cell i is
    // selected when reflection[i] is typed.
    for (int i = 0; i < 9; ++i) {
        board.model.TypeDigit(reflection[i]);
        EXPECT_EQ(board.model.NextStep(), i == 8) << "OK moves on until the board is full";
    }
    // Each row, column and diagonal sums to 15, yet the check compares cell by cell, and cell 0
    // holds 6 where 2 is hidden.
    EXPECT_FALSE(board.model.CheckGrid());
    EXPECT_FALSE(board.model.SelectedCell()) << "the check clears the selection";

    // The board is already full, so this also shows that the cheat overwrites typed numbers.
    board.model.CheatCompleteNumbers();
    EXPECT_TRUE(board.model.CheckGrid());
}

TEST(BoardModelCheck, ATypedZeroIsComparedWithTheHiddenNumber) {
    Board board(9);
    // The only editable cell hides a 0, so a check that took 0 for empty would never pass this
    // level.
    board.model.InitForGameScreen("!0,7,6,9,5,1,4,3,8", 3);
    board.model.NextStep();
    EXPECT_TRUE(board.model.TypeDigit(0));
    EXPECT_TRUE(board.model.NextStep());
    EXPECT_TRUE(board.model.CheckGrid());
}

TEST(BoardModelCheck, TheWaveMarksEachCellAfterItsPriorityAndGivenCellsAsCorrect) {
    // Each priority is the cell's row plus its column, so the marking spreads diagonally from the
    // top left corner.
    Board board(9, {0, 1, 2, 1, 2, 3, 2, 3, 4});
    board.model.InitForGameScreen("2,!7,6,9,!5,1,4,3,!8", 3);
    board.model.OnCellClick(1);
    board.model.TypeDigit(7);
    board.model.OnCellClick(4);
    board.model.TypeDigit(4);  // wrong
    board.model.OnCellClick(8);
    board.model.TypeDigit(8);
    // Only the changes made by the next NextStep should be counted, not those from tapping.
    board.changes.clear();

    ASSERT_TRUE(board.model.NextStep());

    ASSERT_EQ(board.changes.size(), 9u);
    for (const auto& change : board.changes) {
        const bool wrong = change.CellId == 4;
        EXPECT_EQ(change.State, wrong ? CellState::Wrong : CellState::Correct) << change.CellId;
        // Each priority step adds 0.1 s: cell 5 has priority 3 and is marked after 0.3 s.
        EXPECT_FLOAT_EQ(
            change.Delay,
            0.1f * static_cast<float>(board.model.Cell(change.CellId).AnimationPriority));
    }
    EXPECT_EQ(board.changes[8].Previous, CellState::Selected) << "the last selected cell";
    EXPECT_EQ(board.model.GetMaxCellAnimationPriority(), 4);
    // The duration is 0.5 s plus the longest delay, here 0.5 + 4 * 0.1.
    EXPECT_FLOAT_EQ(board.model.CheckDuration(), 0.9f);

    EXPECT_FALSE(board.model.CheckGrid());
    EXPECT_EQ(board.States()[4], CellState::Wrong) << "wrong cells stay marked";

    // After a failed check OK selects the first empty editable cell, or checks again.
    EXPECT_FALSE(board.model.SelectedCell());
    board.model.OnCellClick(4);
    EXPECT_EQ(board.States()[4], CellState::Selected);
    board.model.ClearSelectedCell();
    // Run only to drop the selection again, so that NextStep has to find cell 4 by itself as the
    // sole empty cell.
    board.model.CheckGrid();
    EXPECT_FALSE(board.model.NextStep());
    EXPECT_EQ(board.model.SelectedCell(), 4);
    board.model.TypeDigit(5);
    EXPECT_TRUE(board.model.NextStep());
    EXPECT_TRUE(board.model.CheckGrid());
}

TEST(BoardModelCheck, ALevelWithoutEditableCellsIsCheckedByTheFirstOk) {
    Board board(9);
    board.model.InitForGameScreen("2,7,6,9,5,1,4,3,8", 3);
    EXPECT_TRUE(board.model.NextStep());
    // The list was not cleared after set-up, so nine changes means one for each cell marked and
    // none from loading the level.
    EXPECT_EQ(board.changes.size(), 9u);
    EXPECT_TRUE(board.model.CheckGrid());
}

TEST(BoardModelCheck, MaxPriorityIsAtLeastZero) {
    // An empty list and an all-negative list both count as 0, which leaves just the fixed 0.5 s of
    // the duration.
    EXPECT_EQ(BoardModel({}).GetMaxCellAnimationPriority(), 0);
    EXPECT_EQ(BoardModel({-3, -1}).GetMaxCellAnimationPriority(), 0);
    EXPECT_FLOAT_EQ(BoardModel({-3, -1}).CheckDuration(), 0.5f);
}

TEST(BoardModelCheck, CheatFillsEditableCellsWithoutTouchingStatesOrSelection) {
    Board board(25);
    board.model.InitForGameScreen(
        "!17,24,1,8,15,23,!5,7,14,16,4,6,!13,20,22,10,12,19,!21,3,11,18,25,2,!9", 5);
    // Selects cell 0, so the test can show that the cheat leaves an existing selection alone.
    board.model.NextStep();
    const auto states = board.States();
    board.changes.clear();

    // Cells 0, 6, 12, 18 and 24 get their hidden numbers without a report to the listener, so
    // anything that displays values must read them from the model afterwards.
    board.model.CheatCompleteNumbers();

    EXPECT_TRUE(board.changes.empty());
    EXPECT_EQ(board.States(), states);
    EXPECT_EQ(board.model.SelectedCell(), 0);
    EXPECT_EQ(board.model.Cell(24).Value, 9);
    EXPECT_TRUE(board.model.NextStep()) << "the next OK checks";
    EXPECT_TRUE(board.model.CheckGrid());
}

}  // namespace
}  // namespace quendle::core_game::board

/*
 * Checks what HintFinder concludes from a board, first on small fixtures and then on the shipped
 * levels. Each fixture pairs a board, listed row by row, with the hint it must give, and one
 * parameterised test compares the two field by field. The last test feeds the hints back into the
 * board until it is full, so each hint depends on the fills before it. Between them, smaller tests
 * fix the numbering of the lines and the refusal of wrong sizes.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core_game/hints/HintFinder.h"
#include "core_game/levels/LevelCatalogue.h"
#include "core_game/levels/LevelParser.h"

namespace quendle::core_game::hints {
namespace {

// An empty cell is not the same as a 0: the TypedZero row expects a 0 on the board to be reported
// as a number out of range.
constexpr int E = HintFinder::Empty;

// A board and the hint expected from it. Cells count from 0 row by row, so cell 4 of a 3x3 board
// is the centre, and -1 means there is nothing to fill.
struct BoardCase {
    const char* name;
    int size;
    std::vector<int> board;
    HintReason reason;
    // Without a kind the hint must carry no line, and then lineIndex and needed are not compared.
    std::optional<LineKind> kind;
    int lineIndex;
    int cell;
    // The number to fill in, or the offending number when a number is used twice or out of range,
    // and otherwise 0.
    int number;
    // What the line still lacks to reach the sum, and negative once it is over: 9 + 8 in a row
    // that must give 15 leaves -2. In the rows about a repeated or out-of-range number it is 0.
    int needed;
};

// What a fixture board says next. The boards around the 3x3 square 2 7 6 / 9 5 1 / 4 3 8.
const std::vector<BoardCase> Cases = {
    {"LastCellOfARow",
     3,
     {2, 7, E, 9, 5, 1, 4, 3, 8},
     HintReason::LastEmptyCell,
     LineKind::Row,
     0,
     2,
     6,
     6},
    {"LastCellOfAColumnWhenNoRowHasOne",
     3,
     {E, E, 6, 9, 5, 1, 4, 3, 8},
     HintReason::LastEmptyCell,
     LineKind::Column,
     0,
     0,
     2,
     2},
    {"LastCellOfTheOtherDiagonal",
     3,
     {E, E, 6, E, E, E, 4, E, E},
     HintReason::LastEmptyCell,
     LineKind::AntiDiagonal,
     0,
     4,
     5,
     5},
    // The middle column needs 8 from two of 1 3 4 5 8 9: only 3 + 5, and of those only 5
    // fits the other lines through the centre.
    {"TheOnlyNumberLeftForTheCentre",
     3,
     {2, 7, 6, E, E, E, E, E, E},
     HintReason::OnlyNumber,
     LineKind::Column,
     1,
     4,
     5,
     8},
    {"NothingSureOnAnEmptyBoard",
     3,
     {E, E, E, E, E, E, E, E, E},
     HintReason::NothingSure,
     std::nullopt,
     0,
     -1,
     0,
     0},
    {"SolvedBoardIsFull",
     3,
     {2, 7, 6, 9, 5, 1, 4, 3, 8},
     HintReason::BoardFull,
     std::nullopt,
     0,
     -1,
     0,
     0},
    // The player put 6 in the corner: the top row still needs 6, which is used up.
    {"WrongEntryLeavesARowUnreachable",
     3,
     {2, 7, E, E, E, E, E, E, 6},
     HintReason::LineUnreachable,
     LineKind::Row,
     0,
     -1,
     0,
     6},
    {"WrongEntryFillsARowOffTheSum",
     3,
     {2, 7, E, 9, 5, 1, 4, 3, 6},
     HintReason::LineUnreachable,
     LineKind::Row,
     2,
     -1,
     0,
     2},
    {"FullRowOffTheSum",
     3,
     {2, 7, 5, E, E, E, E, E, E},
     HintReason::LineUnreachable,
     LineKind::Row,
     0,
     -1,
     0,
     1},
    {"RowOverTheSum",
     3,
     {9, 8, E, E, E, E, E, E, E},
     HintReason::LineUnreachable,
     LineKind::Row,
     0,
     -1,
     0,
     -2},
    {"RowAtTheSumWithACellLeft",
     3,
     {9, 6, E, E, E, E, E, E, E},
     HintReason::LineUnreachable,
     LineKind::Row,
     0,
     -1,
     0,
     0},
    {"NumberTwiceOnADiagonal",
     3,
     {2, E, E, E, E, E, E, E, 2},
     HintReason::NumberTwice,
     LineKind::Diagonal,
     0,
     -1,
     2,
     0},
    {"NumberTwiceOnNoCommonLineNamesTheSecondsRow",
     3,
     {2, E, E, E, E, E, E, 2, E},
     HintReason::NumberTwice,
     LineKind::Row,
     2,
     -1,
     2,
     0},
    {"TypedZero",
     3,
     {2, 7, 6, 9, 0, 1, 4, 3, 8},
     HintReason::NumberOutOfRange,
     LineKind::Row,
     1,
     -1,
     0,
     0},
    {"TwoDigitsOffAFourByFour",
     4,
     {17, E, E, E, E, E, E, E, E, E, E, E, E, E, E, E},
     HintReason::NumberOutOfRange,
     LineKind::Row,
     0,
     -1,
     17,
     0},
    // Only a 5 in the centre makes a 3x3 square: with a 1 there every line through it needs
    // 14 from two numbers, and 9 + 5, 8 + 6 are two pairs for four lines.
    {"CentreThatNoSquareHasIsWrong",
     3,
     {E, E, E, E, 1, E, E, E, E},
     HintReason::BoardWrong,
     std::nullopt,
     0,
     -1,
     0,
     0},
};

class HintFinderBoards : public ::testing::TestWithParam<BoardCase> {};

TEST_P(HintFinderBoards, SaysWhatTheBoardDecides) {
    const BoardCase& c = GetParam();
    const Hint hint = HintFinder(c.size).Find(c.board);
    EXPECT_EQ(hint.Reason, c.reason);
    // Stops the test on a mismatch, because the block below reads the line without asking again.
    ASSERT_EQ(hint.Line.has_value(), c.kind.has_value());
    if (c.kind) {
        EXPECT_EQ(hint.Line->Kind, *c.kind);
        EXPECT_EQ(hint.Line->Index, c.lineIndex);
        EXPECT_EQ(hint.Line->Cells.size(), static_cast<std::size_t>(c.size));
        EXPECT_EQ(hint.Needed, c.needed);
    }
    EXPECT_EQ(hint.Cell, c.cell);
    EXPECT_EQ(hint.Number, c.number);
    // CanFill has to agree with the cell: true for 0 and up, false for -1.
    EXPECT_EQ(hint.CanFill(), c.cell >= 0);
    if (hint.CanFill()) {
        // The cell lies on the line it follows from, and it was empty.
        EXPECT_NE(std::find(hint.Line->Cells.begin(), hint.Line->Cells.end(), hint.Cell),
                  hint.Line->Cells.end());
        EXPECT_EQ(c.board[static_cast<std::size_t>(hint.Cell)], E);
    }
    // The numbers 1 to n*n add up to n*n*(n*n+1)/2, and each of the n rows takes an equal share.
    // For 3 that is 3 * 10 / 2 = 15, for 4 it is 4 * 17 / 2 = 34.
    EXPECT_EQ(hint.GroupSum, c.size * (c.size * c.size + 1) / 2);
}

INSTANTIATE_TEST_SUITE_P(Boards, HintFinderBoards, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

// LineAt counts the rows first, then the columns, then the two diagonals. On a 4x4 board rows are
// 0 to 3 and columns 4 to 7, so 6 is column 2, and 8 and 9 are the diagonals. Neighbouring cells
// lie 1 apart in a row, 4 in a column, 5 on the diagonal and 3 on the other one.
TEST(HintFinder, NamesTheCellsOfEachLine) {
    const HintFinder finder(4);
    EXPECT_EQ(finder.LineAt(1), (BoardLine{LineKind::Row, 1, {4, 5, 6, 7}}));
    EXPECT_EQ(finder.LineAt(6), (BoardLine{LineKind::Column, 2, {2, 6, 10, 14}}));
    EXPECT_EQ(finder.LineAt(8), (BoardLine{LineKind::Diagonal, 0, {0, 5, 10, 15}}));
    EXPECT_EQ(finder.LineAt(9), (BoardLine{LineKind::AntiDiagonal, 0, {3, 6, 9, 12}}));
}

TEST(HintFinder, RefusesABoardOfTheWrongLength) {
    // Sixteen cells would make a proper 4x4 board, but the finder was built for size 3 and must
    // not read just the first nine.
    EXPECT_THROW(HintFinder(3).Find(std::vector<int>(16, E)), std::invalid_argument);
    EXPECT_THROW(HintFinder(6), std::invalid_argument);
}

// A level file that cannot be opened leaves the text empty. The catalogue then fails to parse and
// Value throws, so the test fails instead of passing without levels.
std::vector<std::string> ShippedLevels() {
    std::ifstream file(QUENDLE_LEVELS_FILE);
    std::ostringstream text;
    text << file.rdbuf();
    return levels::LevelCatalogue::Parse(text.str()).Value().Levels;
}

// Every shipped level played by hints alone, with the level's own number put in where the
// hints need a guess: every filled number is the solution's, and the board ends full.
TEST(HintFinder, HintsFillOnlyTheSolutionsNumbersOnEveryShippedLevel) {
    std::map<HintReason, int> seen;
    const std::vector<std::string> catalogue = ShippedLevels();
    ASSERT_FALSE(catalogue.empty());
    for (std::size_t index = 0; index < catalogue.size(); ++index) {
        SCOPED_TRACE("level " + std::to_string(index));
        const levels::Level level = levels::LevelParser::Parse(catalogue[index]).Value();
        const std::vector<int> solution = level.Solution();
        std::vector<int> board = level.Givens();
        for (int& number : board) {
            // Givens marks the cells to be filled with 0, which the finder would take for a typed
            // number, so they are turned into its own empty mark.
            number = number == 0 ? E : number;
        }
        const HintFinder finder(level.Size);
        // Each turn fills one cell or ends, so size * size fills and one last look that finds the
        // board full are enough. For 3x3 that is at most 10 turns.
        for (int step = 0; step <= level.Size * level.Size; ++step) {
            const Hint hint = finder.Find(board);
            ++seen[hint.Reason];
            if (hint.Reason == HintReason::BoardFull) {
                break;
            }
            if (hint.CanFill()) {
                ASSERT_EQ(hint.Number, solution[static_cast<std::size_t>(hint.Cell)]);
                board[static_cast<std::size_t>(hint.Cell)] = hint.Number;
                continue;
            }
            // The board holds nothing but solution numbers here, so a hint that calls it wrong,
            // unreachable or repeated would be a false alarm.
            ASSERT_EQ(hint.Reason, HintReason::NothingSure);
            // There is an empty cell to find, because a full and correct board has already left
            // the loop. The first one in board order takes its solution number as the guess.
            const auto empty = std::find(board.begin(), board.end(), E) - board.begin();
            board[static_cast<std::size_t>(empty)] = solution[static_cast<std::size_t>(empty)];
        }
        EXPECT_EQ(board, solution);
    }
    // A finder that kept answering NothingSure would be carried through by the guesses above, so
    // the counts over all levels must show that real deductions took place.
    EXPECT_GT(seen[HintReason::LastEmptyCell], 0);
    EXPECT_GT(seen[HintReason::OnlyNumber] + seen[HintReason::OnlyPlace], 0);
}

}  // namespace
}  // namespace quendle::core_game::hints

/*
 * Checks the magic square solver against known totals, against brute-force filtering and against a
 * table of boards with known answers. Boards are flat row-by-row vectors in which 0 stands for an
 * empty cell. AllCompletions runs the solver with a limit far above any total used here, and
 * All4x4 caches its result as the reference list for the random trials. FindFault serves as the
 * independent judge of whether a completed board is magic, and has its own table of faulty boards
 * near the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core_game/levels/LevelParser.h"
#include "core_game/solver/MagicSquare.h"
#include "core_game/solver/MagicSquareSolver.h"

namespace quendle::core_game::solver {
namespace {

using Board = std::vector<int>;

// Meant for sizes 3 and 4 or boards with enough givens: the limit of 1 << 20 = 1048576 is well
// above the 7040 squares of size 4, but an empty 5x5 board has far more completions and would be
// cut off.
std::vector<Board> AllCompletions(int size, const Board& givens) {
    SolveOptions options;
    options.Limit = 1 << 20;
    return MagicSquareSolver(size).Solve(givens, options).Completions;
}

// There are 8 normal magic squares of size 3 and 7040 of size 4 (880 up to rotation and
// reflection). Distinct magic boards in those numbers are therefore all of them.
TEST(MagicSquareSolver, FindsEveryNormalMagicSquareOfSizesThreeAndFour) {
    for (const auto& [size, total] : {std::pair{3, 8u}, std::pair{4, 7040u}}) {
        const std::vector<Board> squares =
            AllCompletions(size, Board(static_cast<std::size_t>(size * size), 0));
        EXPECT_EQ(squares.size(), total);
        EXPECT_EQ(std::set<Board>(squares.begin(), squares.end()).size(), squares.size());
        for (const Board& square : squares) {
            // ASSERT stops at the first faulty square; EXPECT could report thousands of them.
            ASSERT_EQ(MagicSquare::FindFault(square, size), std::nullopt);
        }
    }
}

// Solved on the first call and kept until the program ends, so the trials can hold a reference to
// the list and pay for the full search once.
const std::vector<Board>& All4x4() {
    static const std::vector<Board> squares = AllCompletions(4, Board(16, 0));
    return squares;
}

// Propagation from givens must lose no completion and invent none: counts from random givens
// agree with filtering the full list.
TEST(MagicSquareSolver, CountsFromGivensAgreeWithFilteringAllSquares) {
    // Deterministic pseudo-random choice of squares and of the cells kept as givens.
    std::uint32_t seed = 12345;
    // The unsigned product wraps at 2^32 by definition, so the sequence is the same on every
    // platform. The shift drops the low 8 bits, which repeat after very few steps in such a
    // generator; without it, next() % 16 would run through a short cycle of cells.
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    const MagicSquareSolver solver(4);
    const std::vector<Board>& squares = All4x4();
    for (int trial = 0; trial < 100; ++trial) {
        const Board& square = squares[next() % squares.size()];
        Board givens(16, 0);
        // Gives 2 to 8 draws. The same cell can be drawn twice, so a board may end up with fewer
        // givens than keep.
        const int keep = 2 + static_cast<int>(next() % 7);
        for (int k = 0; k < keep; ++k) {
            const std::size_t cell = next() % 16;
            givens[cell] = square[cell];
        }
        // The slow but plain answer: a square counts if it matches every given cell, with 0
        // matching anything. The givens come from a square in the list, so the result is at least
        // 1.
        const auto expected = std::count_if(squares.begin(), squares.end(), [&](const Board& s) {
            for (std::size_t i = 0; i < 16; ++i) {
                if (givens[i] != 0 && givens[i] != s[i]) {
                    return false;
                }
            }
            return true;
        });
        SolveOptions options;
        options.Limit = 100000;
        // Only the number matters here, so the boards are not collected. The limit of 100000
        // exceeds 7040 and cannot cut the count short.
        options.KeepCompletions = false;
        EXPECT_EQ(solver.Solve(givens, options).Count, expected) << "trial " << trial;
        // The second argument caps the count: 37 expected completions must give 2, and a single
        // one must give 1.
        EXPECT_EQ(solver.CountCompletions(givens, 2), std::min<long>(expected, 2));
    }
}

// One row of the table below: a level and how many completions its given cells allow. The numbers
// marked "!" are hidden from the solver and serve as the level's own solution.
struct KnownGrid {
    const char* Name;
    // A level string: the given cells are what the solver starts from.
    const char* Level;
    int Completions;  // counted up to 2
};

class MagicSquareSolverKnownGrid : public ::testing::TestWithParam<KnownGrid> {};

TEST_P(MagicSquareSolverKnownGrid, CountsCompletionsUpToTwo) {
    const levels::Level level = levels::LevelParser::Parse(GetParam().Level).Value();
    const MagicSquareSolver solver(level.Size);
    const SolveResult result = solver.Solve(level.Givens());
    EXPECT_EQ(result.Count, GetParam().Completions);
    ASSERT_EQ(result.Completions.size(), static_cast<std::size_t>(result.Count));
    for (const Board& completion : result.Completions) {
        EXPECT_EQ(MagicSquare::FindFault(completion, level.Size), std::nullopt);
        for (std::size_t i = 0; i < completion.size(); ++i) {
            // Only the given cells are bound to the level. In an ambiguous grid, the other cells
            // may rightly differ from the numbers in the level string.
            if (!level.Cells[i].Editable) {
                EXPECT_EQ(completion[i], level.Cells[i].Number);
            }
        }
    }
    // With a single completion, it has to be the solution written in the level. With two there is
    // no telling which comes first, so no comparison is made.
    if (GetParam().Completions == 1) {
        EXPECT_EQ(result.Completions.front(), level.Solution());
    }
}

// The lambda at the end turns each Name into part of the test's name, so names must be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, MagicSquareSolverKnownGrid,
    ::testing::Values(
        KnownGrid{"Unique3x3CentreOnly", "2,7,6,9,!5,1,4,3,8", 1},
        KnownGrid{"Unique3x3TwoGivens", "2,7,!6,!9,!5,!1,!4,!3,!8", 1},
        // A corner alone leaves the square and its mirror in the main diagonal.
        KnownGrid{"Ambiguous3x3Corner", "2,!7,!6,!9,!5,!1,!4,!3,!8", 2},
        KnownGrid{"Ambiguous3x3CentreIsNoClue", "!2,!7,!6,!9,5,!1,!4,!3,!8", 2},
        KnownGrid{"Unique4x4", "16,3,!2,13,!5,10,11,8,9,!6,7,12,4,15,14,!1", 1},
        KnownGrid{"Unique4x4FourGivens", "!15,!10,!4,!5,!14,1,!11,!8,3,!16,6,!9,!2,!7,13,!12", 1},
        KnownGrid{"Ambiguous4x4FirstRowOnly", "16,3,2,13,!5,!10,!11,!8,!9,!6,!7,!12,!4,!15,!14,!1",
                  2},
        KnownGrid{"Unique5x5TenGivens",
                  "12,!2,!3,23,!25,!15,22,!17,1,!10,!20,4,!16,11,!14,!13,!18,21,6,7,!5,!19,!8,"
                  "24,!9",
                  1},
        KnownGrid{"Unique5x5FourteenGivens",
                  "24,25,11,1,4,14,!3,!22,21,!5,6,17,!10,19,13,!9,!18,!7,!8,!23,12,2,!15,16,!20",
                  1},
        KnownGrid{"Ambiguous5x5NineGivens",
                  "12,!2,!3,23,!25,!15,22,!17,1,!10,!20,!4,!16,11,!14,!13,!18,21,6,7,!5,!19,!8,"
                  "24,!9",
                  2}),
    [](const ::testing::TestParamInfo<KnownGrid>& info) { return info.param.Name; });

TEST(MagicSquareSolver, GivensThatContradictThemselvesHaveNoCompletion) {
    const MagicSquareSolver solver(3);
    EXPECT_EQ(solver.CountCompletions(Board{2, 2, 0, 0, 0, 0, 0, 0, 0}), 0);   // repeated
    EXPECT_EQ(solver.CountCompletions(Board{10, 0, 0, 0, 0, 0, 0, 0, 0}), 0);  // out of range
    EXPECT_EQ(solver.CountCompletions(Board{-1, 0, 0, 0, 0, 0, 0, 0, 0}), 0);  // out of range
    EXPECT_EQ(solver.CountCompletions(Board{1, 2, 3, 0, 0, 0, 0, 0, 0}), 0);   // row off 15
    // The four lines through the centre add up to 4 * 15 = 60. They cover all nine cells, which
    // sum to 45, plus the centre three more times, so the centre is (60 - 45) / 3 = 5.
    EXPECT_EQ(solver.CountCompletions(Board{0, 0, 0, 0, 4, 0, 0, 0, 0}), 0);   // centre not 5
    EXPECT_EQ(solver.CountCompletions(Board{2, 7, 6, 9, 5, 1, 4, 3, 8}), 1);   // already full
    // The rows still give 15, but the middle column gives 7 + 5 + 8 = 20, so a full board is
    // checked as well and not simply accepted.
    EXPECT_EQ(solver.CountCompletions(Board{2, 7, 6, 9, 5, 1, 4, 8, 3}), 0);   // full, not magic
}

TEST(MagicSquareSolver, StopsAtTheLimitAndAtTheNodeBudget) {
    const MagicSquareSolver solver(4);
    SolveOptions options;
    options.Limit = 5;
    EXPECT_EQ(solver.Solve(Board(16, 0), options).Count, 5);

    options.Limit = 1 << 20;
    // Ten nodes are too few to search an empty 4x4 board, so the result must report itself as
    // incomplete and its count is only a lower bound.
    options.NodeBudget = 10;
    const SolveResult cut = solver.Solve(Board(16, 0), options);
    EXPECT_FALSE(cut.Complete);
    EXPECT_LE(cut.Nodes, 10u);
    EXPECT_LT(cut.Count, 7040);
}

TEST(MagicSquareSolver, AShuffledValueOrderChangesTheFirstCompletionOnly) {
    const MagicSquareSolver solver(5);
    SolveOptions ascending;
    ascending.Limit = 1;
    SolveOptions shuffled = ascending;
    // Must hold each number from 1 to 25 exactly once; the solver rejects anything else, as the
    // next test shows for size 3.
    shuffled.ValueOrder = {25, 3,  17, 9,  1,  12, 20, 6,  14, 22, 4,  11, 18,
                           2,  24, 8,  15, 21, 7,  13, 19, 5,  10, 23, 16};
    const SolveResult first = solver.Solve(Board(25, 0), ascending);
    const SolveResult other = solver.Solve(Board(25, 0), shuffled);
    ASSERT_EQ(first.Count, 1);
    ASSERT_EQ(other.Count, 1);
    EXPECT_EQ(MagicSquare::FindFault(other.Completions[0], 5), std::nullopt);
    EXPECT_NE(first.Completions[0], other.Completions[0]);
}

TEST(MagicSquareSolver, RejectsMisuseWithAnException) {
    EXPECT_THROW(MagicSquareSolver(2), std::invalid_argument);
    EXPECT_THROW(MagicSquareSolver(6), std::invalid_argument);
    const MagicSquareSolver solver(3);
    EXPECT_THROW((void)solver.Solve(Board(8, 0)), std::invalid_argument);
    SolveOptions options;
    options.Limit = 0;
    EXPECT_THROW((void)solver.Solve(Board(9, 0), options), std::invalid_argument);
    // Puts the limit back to a valid value, so that the value order is the only thing left to
    // reject. That order has the right length but holds 8 twice and lacks 9.
    options.Limit = 1;
    options.ValueOrder = {1, 2, 3, 4, 5, 6, 7, 8, 8};
    EXPECT_THROW((void)solver.Solve(Board(9, 0), options), std::invalid_argument);
}

struct BoardFault {
    const char* Name;
    int Size;
    Board Numbers;
    const char* ReasonPart;  // empty: a normal magic square
};

class MagicSquareFindFault : public ::testing::TestWithParam<BoardFault> {};

TEST_P(MagicSquareFindFault, NamesWhatIsWrong) {
    const std::optional<std::string> fault =
        MagicSquare::FindFault(GetParam().Numbers, GetParam().Size);
    if (std::string(GetParam().ReasonPart).empty()) {
        EXPECT_EQ(fault, std::nullopt);
    } else {
        // Has to be an ASSERT: the next line reads through the optional, which is undefined when
        // it is empty.
        ASSERT_NE(fault, std::nullopt);
        EXPECT_NE(fault->find(GetParam().ReasonPart), std::string::npos) << *fault;
    }
}

// Cells, rows and columns in the messages count from 1, so indices 7 and 8 are cells 8 and 9. Some
// boards have more than one fault: in Repeated the last row gives 4 + 3 + 3 = 10, yet the repeated
// number is what must be named. DiagonalOff has 1 + 7 + 4 = 12 on its main diagonal while its rows
// and columns all give 15.
INSTANTIATE_TEST_SUITE_P(
    Table, MagicSquareFindFault,
    ::testing::Values(
        BoardFault{"Magic3x3", 3, {2, 7, 6, 9, 5, 1, 4, 3, 8}, ""},
        BoardFault{"Magic4x4", 4, {16, 3, 2, 13, 5, 10, 11, 8, 9, 6, 7, 12, 4, 15, 14, 1}, ""},
        BoardFault{"Repeated", 3, {2, 7, 6, 9, 5, 1, 4, 3, 3}, "3 appears in cells 8 and 9"},
        BoardFault{"OutOfRange", 3, {2, 7, 6, 9, 5, 1, 4, 3, 10}, "cell 9 holds 10"},
        BoardFault{"Zero", 3, {2, 7, 6, 9, 5, 1, 4, 3, 0}, "cell 9 holds 0"},
        BoardFault{"RowOff", 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}, "row 1 adds up to 6"},
        BoardFault{"ColumnOff", 3, {2, 7, 6, 9, 5, 1, 4, 8, 3}, "column 2 adds up to 20"},
        // Rows and columns right, a diagonal wrong: semi-magic only.
        BoardFault{"DiagonalOff", 3, {1, 5, 9, 6, 7, 2, 8, 3, 4}, "main diagonal adds up to 12"},
        BoardFault{"WrongLength", 4, {2, 7, 6, 9, 5, 1, 4, 3, 8}, "9 numbers"},
        BoardFault{"WrongSize", 2, {1, 2, 3, 4}, "size 2"}),
    [](const ::testing::TestParamInfo<BoardFault>& info) { return info.param.Name; });

// The numbers 1 to n * n are shared evenly by n rows, so the sum is n * (n * n + 1) / 2: for 4
// that is 4 * 17 / 2 = 34.
TEST(MagicSquare, MagicSums) {
    EXPECT_EQ(MagicSquare::MagicSum(3), 15);
    EXPECT_EQ(MagicSquare::MagicSum(4), 34);
    EXPECT_EQ(MagicSquare::MagicSum(5), 65);
}

}  // namespace
}  // namespace quendle::core_game::solver
